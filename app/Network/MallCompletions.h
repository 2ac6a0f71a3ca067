#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "platform/foundation/Error.h"

namespace vomo {

/// The error argument of a mall completion: nothing, a transport failure, or the JSON reader's error.
using MallError = std::optional<platform::foundation::Error>;
/// A list of mall records: nil (nothing to say) or a list, possibly empty (a failed test, a transport
/// failure).
template <typename Record>
using MallRecords = std::optional<std::vector<Record>>;

// The completion shapes of the mall requests; the order of the arguments is part of each request. A reply
// argument is a JSON object or null (nil).

/// (reply, error)
using MallReplyErrorCompletion = std::function<void(const nlohmann::json& reply, const MallError& error)>;
/// (records, error)
template <typename Record>
using MallRecordsErrorCompletion =
    std::function<void(const MallRecords<Record>& records, const MallError& error)>;
/// (error, reply)
using MallErrorReplyCompletion = std::function<void(const MallError& error, const nlohmann::json& reply)>;
/// (records, error, reply)
template <typename Record>
using MallRecordsErrorReplyCompletion = std::function<void(
    const MallRecords<Record>& records, const MallError& error, const nlohmann::json& reply)>;
/// (reply, records, error)
template <typename Record>
using MallReplyRecordsErrorCompletion = std::function<void(
    const nlohmann::json& reply, const MallRecords<Record>& records, const MallError& error)>;
/// (records, part, error): the part is one dictionary taken from the reply.
template <typename Record>
using MallRecordsPartErrorCompletion = std::function<void(
    const MallRecords<Record>& records, const nlohmann::json& part, const MallError& error)>;
/// The cart: all goods, the goods that are not fresh seafood, the fresh seafood; the error; the reply's cart
/// dictionary.
template <typename Record>
using MallCartCompletion = std::function<void(
    const MallRecords<Record>& all, const MallRecords<Record>& nonSeafood, const MallRecords<Record>& seafood,
    const MallError& error, const nlohmann::json& cart)>;

}  // namespace vomo
