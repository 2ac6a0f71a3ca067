#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform::foundation {

/// A read-only look at one value of a parsed reply, whichever parser made it: an `nlohmann::json` tree or
/// a document of the faster parser (`JsonDocument`). One reading and mapping code serves both, and a reply
/// the faster parser refuses is read from nlohmann's tree with the same results.
///
/// A view is a small handle, copied by value; it does not own what it looks at, which must outlive it.
/// The default view is absent (reads as a missing key). Values read as nlohmann's parse gives them:
/// non-negative integers are `Unsigned`, negative ones `Integer`, numbers with a fraction or an exponent
/// `Float`; of duplicate keys in a dictionary the last one counts.
class JsonView {
  public:
    enum class Kind : unsigned char {
        Absent,
        Null,
        Boolean,
        Integer,
        Unsigned,
        Float,
        Text,
        Dictionary,
        Array
    };

    JsonView() = default;
    /// A view of a tree (a named maker rather than a constructor, so that a braced list never reads as a
    /// view where a tree is also taken).
    static JsonView of(const nlohmann::json& value);

    Kind kind() const;
    /// Neither absent nor JSON null.
    bool isPresent() const;
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isNumber() const;

    /// The value under `key` (the last one when the key repeats), absent when this is not a dictionary or
    /// lacks it.
    JsonView member(std::string_view key) const;
    /// The element at `index`, absent when this is not an array or is too short.
    JsonView element(std::size_t index) const;
    /// The elements of an array or the members of a dictionary (duplicates counted); 0 for anything else.
    std::size_t size() const;

    /// Calls `visit(element)` for each element of an array, in order; nothing for anything else.
    template <typename F>
    void forEachElement(F&& visit) const {
        visitElements([](void* context, JsonView value) { (*static_cast<F*>(context))(value); }, &visit);
    }
    /// Calls `visit(key, value)` for each member of a dictionary in the order the parser keeps them (the
    /// reply's order, or nlohmann's sorted order); duplicate keys come as often as they appear.
    template <typename F>
    void forEachMember(F&& visit) const {
        visitMembers([](void* context, std::string_view key,
                        JsonView value) { (*static_cast<F*>(context))(key, value); },
                     &visit);
    }

    /// For each of `sortedKeys` (ascending, unique), the dictionary's value under it, or an absent view
    /// when it is missing or null: one walk over the members. This is a dictionary.
    void membersForKeys(const std::vector<std::string>& sortedKeys, JsonView* found) const;

    /// The plain values; each reads 0, false or empty for a value of another kind.
    bool boolean() const;
    long long integer() const;                   // Integer
    unsigned long long unsignedInteger() const;  // Unsigned
    double floating() const;                     // Float, Integer and Unsigned as a double
    std::string_view text() const;

    /// The value as nlohmann's parse of the same bytes gives it (null for an absent view).
    nlohmann::json toJson() const;
    /// The tree behind this view when it is one, else nullptr.
    const nlohmann::json* tree() const { return source_ == Source::Tree ? tree_ : nullptr; }

  private:
    friend class JsonDocument;
    enum class Source : unsigned char { None, Tree, Document };
    using ElementVisitor = void (*)(void*, JsonView);
    using MemberVisitor = void (*)(void*, std::string_view, JsonView);

    void visitElements(ElementVisitor visit, void* context) const;
    void visitMembers(MemberVisitor visit, void* context) const;

    /// A value of the faster parser's document: its element, two words, kept as bytes so that its header
    /// stays out of this one.
    alignas(void*) unsigned char element_[2 * sizeof(void*)] = {};
    const nlohmann::json* tree_ = nullptr;
    Source source_ = Source::None;
};

}  // namespace platform::foundation
