#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/foundation/JsonView.h"

namespace platform::foundation {

/// Helpers of the mapping that touch JSON; kept out of line so that this header needs only json_fwd.
namespace keyvalue {
const nlohmann::json& valueForKey(const nlohmann::json& dict, std::string_view key);
bool isPresent(const nlohmann::json& value);
bool isDictionary(const nlohmann::json& value);
bool isArray(const nlohmann::json& value);
std::size_t arraySize(const nlohmann::json& value);  // 0 for anything but an array
const nlohmann::json& element(const nlohmann::json& array, std::size_t index);
std::optional<std::string> text(const nlohmann::json& value);
std::optional<long long> integer(const nlohmann::json& value);
std::optional<double> number(const nlohmann::json& value);
std::optional<bool> boolean(const nlohmann::json& value);
void assign(nlohmann::json& target, const nlohmann::json& value);

// The same through a view, whichever parser made the reply.
std::optional<std::string> text(JsonView value);
std::optional<long long> integer(JsonView value);
std::optional<double> number(JsonView value);
std::optional<bool> boolean(JsonView value);
void assign(nlohmann::json& target, JsonView value);

void putText(nlohmann::json& dict, const std::string& key, const std::string& value);
void putInteger(nlohmann::json& dict, const std::string& key, long long value);
void putNumber(nlohmann::json& dict, const std::string& key, double value);
void putBool(nlohmann::json& dict, const std::string& key, bool value);
void putValue(nlohmann::json& dict, const std::string& key, const nlohmann::json& value);
void putTexts(nlohmann::json& dict, const std::string& key, const std::vector<std::string>& values);
/// Makes `dict[key]` an empty dictionary (or list) and hands it to `fill`.
void putDictionary(nlohmann::json& dict, const std::string& key,
                   const std::function<void(nlohmann::json&)>& fill);
void putList(
    nlohmann::json& dict, const std::string& key,
    const std::function<void(const std::function<void(const std::function<void(nlohmann::json&)>&)>&)>& fill);
}  // namespace keyvalue

template <typename T>
class KeyValueTable;

/// A record type that the mapping can fill: it has `static const KeyValueTable<T>& keyValueTable()`.
template <typename T>
concept KeyValueRecord = requires {
    { T::keyValueTable() } -> std::convertible_to<const KeyValueTable<T>&>;
};

/// The key-value mapping of one record class: which reply key fills which member, and how the reply's
/// value is converted for the member's type. Records declare it once, in a static `keyValueTable()`:
///
///     static const KeyValueTable<GoodsModel>& keyValueTable() {
///         static const auto table = KeyValueTable<GoodsModel>()
///             .field("Mid", &GoodsModel::Mid).field("desc", &GoodsModel::desc).field("stock",
///             &GoodsModel::stock) .replacedKeys(replacedKeyFromPropertyName());   // Mid <- "id", desc <-
///             "description"
///         return table;
///     }
///
/// A field takes the reply value under its own name unless `replacedKeys` names another key. Unknown
/// reply keys are ignored; a missing key, JSON null or a value that cannot be converted leaves the member
/// as it is. Conversions by member type:
/// - `std::string`, `std::optional<std::string>`: texts as they are, numbers and booleans as their "%@"
///   text ("stock": 0 gives "0");
/// - integers, `double`, `float` (and their `std::optional`): numbers, or the leading number of a text
///   ("12" gives 12, "12abc" gives 12), booleans as 1 or 0;
/// - `bool` (and `std::optional<bool>`): true/false, numbers (non-zero), texts by their boolean value
///   ("1", "true", "yes");
/// - `nlohmann::json`: the raw value as the reply gives it (lists of dictionaries stay as given);
/// - a record type R (`std::shared_ptr<R>`, `std::optional<R>`, or R itself): mapped from a nested
///   dictionary;
/// - `std::vector<R>`, `std::vector<std::shared_ptr<R>>`: each dictionary of a list mapped in order (other
///   elements skipped); a value that is not a list leaves the member as it is;
/// - `std::vector<std::string>`: a list of texts, each element read as a text (numbers as their "%@"
///   text; null, dictionaries and lists skipped).
template <typename T>
class KeyValueTable {
  public:
    /// Declares the member filled from the reply key `name` (the member's own name, unless replaced).
    template <typename M>
    KeyValueTable& field(std::string name, M T::*member) {
        Field f;
        f.name = name;
        f.key = std::move(name);
        f.fill = [member](T& record, JsonView value) { fillMember(record.*member, value); };
        f.write = [member](const T& record, nlohmann::json& dict, const std::string& key) {
            writeMember(record.*member, dict, key);
        };
        add(std::move(f));
        reindex();
        return *this;
    }

    /// Renames reply keys: each entry maps a field name to the reply key that fills it. Applies to the
    /// fields declared so far, so it comes after them.
    KeyValueTable& replacedKeys(const std::map<std::string, std::string>& fieldToReplyKey) {
        for (auto& f : fields_) {
            if (auto it = fieldToReplyKey.find(f.name); it != fieldToReplyKey.end()) {
                f.key = it->second;
            }
        }
        reindex();
        return *this;
    }

    /// Takes over every field of a base class's table (a field declared again later replaces it).
    template <typename Base>
    requires std::is_base_of_v<Base, T> KeyValueTable& inherit(const KeyValueTable<Base>& base) {
        for (const auto& bf : base.fields_) {
            Field f;
            f.name = bf.name;
            f.key = bf.key;
            f.fill = [fill = bf.fill](T& record, JsonView value) { fill(record, value); };
            f.write = [write = bf.write](const T& record, nlohmann::json& dict, const std::string& key) {
                write(record, dict, key);
            };
            add(std::move(f));
        }
        reindex();
        return *this;
    }

    /// Fills `record` from a reply dictionary; anything but a dictionary fills nothing. Fields are filled
    /// in the order they were declared.
    void fill(T& record, const nlohmann::json& dict) const { fill(record, JsonView::of(dict)); }
    /// As above, through a view of either parser's reply (the same record for the same reply bytes).
    void fill(T& record, JsonView dict) const {
        if (!dict.isDictionary()) {
            return;
        }
        constexpr std::size_t kOnStack = 96;
        JsonView onStack[kOnStack];
        std::vector<JsonView> onHeap;
        JsonView* bySortedKey = onStack;
        if (sortedKeys_.size() > kOnStack) {
            onHeap.resize(sortedKeys_.size());
            bySortedKey = onHeap.data();
        }
        dict.membersForKeys(sortedKeys_, bySortedKey);
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const JsonView value = bySortedKey[sortedIndex_[i]];
            if (value.isPresent()) {
                fields_[i].fill(record, value);
            }
        }
    }

    /// Writes the record's present fields into `dict` under their reply keys (absent optionals and null
    /// pointers are left out), so that mapping the dictionary again gives an equal record.
    void write(const T& record, nlohmann::json& dict) const {
        for (const auto& f : fields_) {
            f.write(record, dict, f.key);
        }
    }

  private:
    template <typename>
    friend class KeyValueTable;

    struct Field {
        std::string name;
        std::string key;
        std::function<void(T&, JsonView)> fill;
        std::function<void(const T&, nlohmann::json&, const std::string&)> write;
    };

    void add(Field f) {
        for (auto& existing : fields_) {
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        }
        fields_.push_back(std::move(f));
    }

    /// Prepares the reply keys in the order of a dictionary's members, so that filling a record walks the
    /// reply's members once. Fields filled from the same reply key share its place.
    void reindex() {
        std::vector<std::size_t> order(fields_.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::sort(order.begin(), order.end(),
                  [this](std::size_t a, std::size_t b) { return fields_[a].key < fields_[b].key; });
        sortedKeys_.clear();
        sortedIndex_.assign(fields_.size(), 0);
        for (std::size_t at = 0; at < order.size(); ++at) {
            const std::string& key = fields_[order[at]].key;
            if (sortedKeys_.empty() || sortedKeys_.back() != key) {
                sortedKeys_.push_back(key);
            }
            sortedIndex_[order[at]] = sortedKeys_.size() - 1;
        }
    }

    template <typename>
    struct IsOptional : std::false_type {};
    template <typename U>
    struct IsOptional<std::optional<U>> : std::true_type {};
    template <typename>
    struct IsShared : std::false_type {};
    template <typename U>
    struct IsShared<std::shared_ptr<U>> : std::true_type {};
    template <typename>
    struct IsVector : std::false_type {};
    template <typename U>
    struct IsVector<std::vector<U>> : std::true_type {};

    /// Converts a present reply value into a plain (non-optional, non-pointer) member type.
    template <typename V>
    static std::optional<V> convert(JsonView value) {
        if constexpr (std::is_same_v<V, std::string>) {
            return keyvalue::text(value);
        } else if constexpr (std::is_same_v<V, bool>) {
            return keyvalue::boolean(value);
        } else if constexpr (std::is_integral_v<V>) {
            auto n = keyvalue::integer(value);
            if (!n) {
                return std::nullopt;
            }
            return static_cast<V>(*n);
        } else if constexpr (std::is_floating_point_v<V>) {
            auto n = keyvalue::number(value);
            if (!n) {
                return std::nullopt;
            }
            return static_cast<V>(*n);
        } else if constexpr (KeyValueRecord<V>) {
            if (!value.isDictionary()) {
                return std::nullopt;
            }
            V record{};
            V::keyValueTable().fill(record, value);
            return record;
        } else {
            static_assert(sizeof(V) == 0, "unsupported member type for the key-value mapping");
        }
    }

    template <typename M>
    static void fillMember(M& member, JsonView value) {
        if constexpr (std::is_same_v<M, nlohmann::json>) {
            keyvalue::assign(member, value);
        } else if constexpr (IsOptional<M>::value) {
            if (auto v = convert<typename M::value_type>(value)) {
                member = std::move(*v);
            }
        } else if constexpr (IsShared<M>::value) {
            using R = typename M::element_type;
            if (auto v = convert<R>(value)) {
                member = std::make_shared<R>(std::move(*v));
            }
        } else if constexpr (IsVector<M>::value) {
            using E = typename M::value_type;
            if (!value.isArray()) {
                return;
            }
            M list;
            list.reserve(value.size());
            value.forEachElement([&list](JsonView element) {
                if constexpr (IsShared<E>::value) {
                    using R = typename E::element_type;
                    if (auto v = convert<R>(element)) {
                        list.push_back(std::make_shared<R>(std::move(*v)));
                    }
                } else {
                    if (auto v = convert<E>(element)) {
                        list.push_back(std::move(*v));
                    }
                }
            });
            member = std::move(list);
        } else {
            if (auto v = convert<M>(value)) {
                member = std::move(*v);
            }
        }
    }

    template <typename V>
    static void writePlain(const V& value, nlohmann::json& dict, const std::string& key) {
        if constexpr (std::is_same_v<V, std::string>) {
            keyvalue::putText(dict, key, value);
        } else if constexpr (std::is_same_v<V, bool>) {
            keyvalue::putBool(dict, key, value);
        } else if constexpr (std::is_integral_v<V>) {
            keyvalue::putInteger(dict, key, static_cast<long long>(value));
        } else if constexpr (std::is_floating_point_v<V>) {
            keyvalue::putNumber(dict, key, static_cast<double>(value));
        } else if constexpr (KeyValueRecord<V>) {
            keyvalue::putDictionary(
                dict, key, [&value](nlohmann::json& child) { V::keyValueTable().write(value, child); });
        }
    }

    template <typename M>
    static void writeMember(const M& member, nlohmann::json& dict, const std::string& key) {
        if constexpr (std::is_same_v<M, nlohmann::json>) {
            if (keyvalue::isPresent(member)) {
                keyvalue::putValue(dict, key, member);
            }
        } else if constexpr (IsOptional<M>::value || IsShared<M>::value) {
            if (member) {
                writePlain(*member, dict, key);
            }
        } else if constexpr (IsVector<M>::value) {
            using E = typename M::value_type;
            if constexpr (std::is_same_v<E, std::string>) {
                keyvalue::putTexts(dict, key, member);
            } else {
                static_assert(IsShared<E>::value || KeyValueRecord<E>,
                              "list members hold records or texts; keep other lists as nlohmann::json");
                keyvalue::putList(dict, key, [&member](const auto& append) {
                    for (const auto& element : member) {
                        if constexpr (IsShared<E>::value) {
                            if (!element) {
                                continue;
                            }
                            using R = typename E::element_type;
                            append([&element](nlohmann::json& child) {
                                R::keyValueTable().write(*element, child);
                            });
                        } else {
                            append([&element](nlohmann::json& child) {
                                E::keyValueTable().write(element, child);
                            });
                        }
                    }
                });
            }
        } else {
            writePlain(member, dict, key);
        }
    }

    std::vector<Field> fields_;
    /// The fields' reply keys in ascending order, each once, and where each field's key stands among them.
    std::vector<std::string> sortedKeys_;
    std::vector<std::size_t> sortedIndex_;
};

/// Makes a record from a reply dictionary (anything else gives a record with every field absent).
template <KeyValueRecord T>
T objectWithKeyValues(JsonView dict) {
    T record{};
    T::keyValueTable().fill(record, dict);
    return record;
}

template <KeyValueRecord T>
T objectWithKeyValues(const nlohmann::json& dict) {
    return objectWithKeyValues<T>(JsonView::of(dict));
}

/// As `objectWithKeyValues`, held by a shared pointer (records shared between lists keep their identity).
template <KeyValueRecord T>
std::shared_ptr<T> sharedObjectWithKeyValues(JsonView dict) {
    auto record = std::make_shared<T>();
    T::keyValueTable().fill(*record, dict);
    return record;
}

template <KeyValueRecord T>
std::shared_ptr<T> sharedObjectWithKeyValues(const nlohmann::json& dict) {
    return sharedObjectWithKeyValues<T>(JsonView::of(dict));
}

/// Maps each element of a reply list in order; elements that are not dictionaries are skipped.
template <KeyValueRecord T>
std::vector<T> objectArrayWithKeyValuesArray(JsonView array) {
    std::vector<T> out;
    out.reserve(array.isArray() ? array.size() : 0);
    array.forEachElement([&out](JsonView element) {
        if (element.isDictionary()) {
            out.push_back(objectWithKeyValues<T>(element));
        }
    });
    return out;
}

template <KeyValueRecord T>
std::vector<T> objectArrayWithKeyValuesArray(const nlohmann::json& array) {
    return objectArrayWithKeyValuesArray<T>(JsonView::of(array));
}

template <KeyValueRecord T>
std::vector<std::shared_ptr<T>> sharedObjectArrayWithKeyValuesArray(JsonView array) {
    std::vector<std::shared_ptr<T>> out;
    out.reserve(array.isArray() ? array.size() : 0);
    array.forEachElement([&out](JsonView element) {
        if (element.isDictionary()) {
            out.push_back(sharedObjectWithKeyValues<T>(element));
        }
    });
    return out;
}

template <KeyValueRecord T>
std::vector<std::shared_ptr<T>> sharedObjectArrayWithKeyValuesArray(const nlohmann::json& array) {
    return sharedObjectArrayWithKeyValuesArray<T>(JsonView::of(array));
}

/// Fills `dict` (an object, or null to start one) with the record's fields under their reply keys.
template <KeyValueRecord T>
void keyValuesInto(const T& record, nlohmann::json& dict) {
    T::keyValueTable().write(record, dict);
}

}  // namespace platform::foundation
