#pragma once

namespace platform::net {

/// The platform's URL-loading error domain and the codes the app tells apart.
inline constexpr const char* kUrlErrorDomain = "NSURLErrorDomain";

enum UrlErrorCode : long {
    kUrlErrorUnknown = -1,
    kUrlErrorCancelled = -999,
    kUrlErrorBadURL = -1000,
    kUrlErrorTimedOut = -1001,
    kUrlErrorUnsupportedURL = -1002,
    kUrlErrorCannotFindHost = -1003,
    kUrlErrorCannotConnectToHost = -1004,
    kUrlErrorNetworkConnectionLost = -1005,
    kUrlErrorNotConnectedToInternet = -1009,
    kUrlErrorBadServerResponse = -1011,
    kUrlErrorCannotDecodeContentData = -1016,
};

}  // namespace platform::net
