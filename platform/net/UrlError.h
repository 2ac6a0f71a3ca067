#pragma once

#include "platform/foundation/Error.h"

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
    kUrlErrorHTTPTooManyRedirects = -1007,
    kUrlErrorNotConnectedToInternet = -1009,
    kUrlErrorBadServerResponse = -1011,
    kUrlErrorCannotDecodeContentData = -1016,
    /// A reply larger than the client takes (its body or its headers).
    kUrlErrorDataLengthExceedsMaximum = -1103,
    kUrlErrorSecureConnectionFailed = -1200,
};

/// An error in the URL domain with the short Chinese text shown to the shopper for that code.
foundation::Error makeUrlError(long code);

}  // namespace platform::net
