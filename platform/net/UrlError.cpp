/*
 * Builds the errors the networking layer reports in the URL error domain, each carrying a fixed
 * user-facing message for its code.
 */
#include "platform/net/UrlError.h"

namespace platform::net {
namespace {

// Each listed code has its own message; any other code, kUrlErrorUnknown included, falls to the
// general failure message.
const char* descriptionFor(long code) {
    switch (code) {
        case kUrlErrorCancelled:
            return "请求已取消";
        case kUrlErrorBadURL:
            return "网址无效";
        case kUrlErrorTimedOut:
            return "请求超时，请稍后再试";
        case kUrlErrorUnsupportedURL:
            return "不支持的网址";
        case kUrlErrorCannotFindHost:
            return "找不到服务器";
        case kUrlErrorCannotConnectToHost:
            return "无法连接服务器";
        case kUrlErrorNetworkConnectionLost:
            return "网络连接已中断";
        case kUrlErrorHTTPTooManyRedirects:
            return "重定向次数过多";
        case kUrlErrorNotConnectedToInternet:
            return "网络未连接，请检查网络设置";
        case kUrlErrorBadServerResponse:
            return "服务器返回异常";
        case kUrlErrorCannotDecodeContentData:
            return "无法解析服务器返回的数据";
        case kUrlErrorDataLengthExceedsMaximum:
            return "服务器返回的数据过大";
        case kUrlErrorSecureConnectionFailed:
            return "安全连接失败";
        default:
            return "网络请求失败";
    }
}

}  // namespace

// The code is kept as given even when it has no message of its own, so callers can still tell
// codes apart.
foundation::Error makeUrlError(long code) {
    return foundation::Error{kUrlErrorDomain, code, descriptionFor(code)};
}

}  // namespace platform::net
