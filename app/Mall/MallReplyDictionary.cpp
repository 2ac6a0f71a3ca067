/*
 * Copies one inner dictionary of a reply, then sets or removes its 'code' so that it matches the
 * reply's top level.
 */
#include "app/Mall/MallReplyDictionary.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Values.h"

namespace vomo {

nlohmann::json MallReplyDictionary::withCode(const nlohmann::json& reply, const char* key) {
    namespace foundation = platform::foundation;
    const nlohmann::json& inner = foundation::dictionaryForKey(reply, key);
    nlohmann::json copy = inner.is_object() ? inner : nlohmann::json::object();
    const nlohmann::json& code = foundation::valueForKey(reply, "code");
    // For example, reply {"code":200,"cart":{"code":1,"n":2}} with key 'cart' gives
    // {"code":200,"n":2}. When the reply's code reads as null, the inner 'code' is erased instead.
    if (code.is_null()) {
        copy.erase("code");
    } else {
        copy["code"] = code;
    }
    return copy;
}

}  // namespace vomo
