/*
 * Reads a JSON value through one view type over two backings: a pointer into an nlohmann tree, or
 * a simdjson DOM element kept as raw bytes in the view's element_ buffer. Every accessor branches
 * on source_: Tree reads the pointer, Document rebuilds the element with documentElement, and a
 * view with neither reads as absent, zero or empty. The Document branches report what nlohmann's
 * parse would give for the same text, such as a non-negative integer as unsigned and a repeated
 * key keeping its last value. A view owns nothing, so it is valid only while the tree or parsed
 * document behind it lives.
 */
#include "platform/foundation/JsonView.h"

#include <simdjson.h>
#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "platform/foundation/Values.h"

namespace platform::foundation {

namespace {

using json = nlohmann::json;
using Element = simdjson::dom::element;

// The element only ever enters and leaves the view by memcpy, which is defined only for trivially
// copyable types.
static_assert(std::is_trivially_copyable_v<Element>, "a view keeps the element as bytes");

Element documentElement(const unsigned char* bytes) {
    Element element;
    static_assert(sizeof(Element) <= 2 * sizeof(void*), "the element must fit the view");
    // Copying out rather than casting the buffer yields a properly aligned Element object to call
    // methods on.
    std::memcpy(static_cast<void*>(&element), bytes, sizeof(Element));
    return element;
}

// Null, and any other tree type without its own case, maps to Null.
JsonView::Kind treeKind(const json& value) {
    switch (value.type()) {
        case json::value_t::boolean:
            return JsonView::Kind::Boolean;
        case json::value_t::number_integer:
            return JsonView::Kind::Integer;
        case json::value_t::number_unsigned:
            return JsonView::Kind::Unsigned;
        case json::value_t::number_float:
            return JsonView::Kind::Float;
        case json::value_t::string:
            return JsonView::Kind::Text;
        case json::value_t::object:
            return JsonView::Kind::Dictionary;
        case json::value_t::array:
            return JsonView::Kind::Array;
        default:
            return JsonView::Kind::Null;
    }
}

JsonView::Kind documentKind(const Element& element) {
    switch (element.type()) {
        case simdjson::dom::element_type::ARRAY:
            return JsonView::Kind::Array;
        case simdjson::dom::element_type::OBJECT:
            return JsonView::Kind::Dictionary;
        // For example, -5 reads as Integer and 5 as Unsigned, matching treeKind on the same text.
        case simdjson::dom::element_type::INT64:
            // nlohmann's parse gives a non-negative integer as unsigned.
            return int64_t(element) < 0 ? JsonView::Kind::Integer : JsonView::Kind::Unsigned;
        case simdjson::dom::element_type::UINT64:
            return JsonView::Kind::Unsigned;
        case simdjson::dom::element_type::DOUBLE:
            return JsonView::Kind::Float;
        case simdjson::dom::element_type::STRING:
            return JsonView::Kind::Text;
        case simdjson::dom::element_type::BOOL:
            return JsonView::Kind::Boolean;
        default:
            return JsonView::Kind::Null;
    }
}

// Builds an equivalent nlohmann value recursively, one call per nesting level, which the parser
// has already bounded by its maximum depth.
json documentTree(const Element& element) {
    switch (element.type()) {
        case simdjson::dom::element_type::ARRAY: {
            json out = json::array();
            for (Element child : simdjson::dom::array(element)) {
                out.push_back(documentTree(child));
            }
            return out;
        }
        case simdjson::dom::element_type::OBJECT: {
            json out = json::object();
            for (auto member : simdjson::dom::object(element)) {
                // As nlohmann's parse: a repeated key keeps its last value.
                out[std::string(member.key)] = documentTree(member.value);
            }
            return out;
        }
        case simdjson::dom::element_type::INT64: {
            const int64_t value = int64_t(element);
            // 7 becomes unsigned 7 and -7 stays signed, the same split as documentKind.
            if (value >= 0) {
                return json(static_cast<json::number_unsigned_t>(value));
            }
            return json(static_cast<json::number_integer_t>(value));
        }
        case simdjson::dom::element_type::UINT64:
            return json(static_cast<json::number_unsigned_t>(uint64_t(element)));
        case simdjson::dom::element_type::DOUBLE:
            return json(double(element));
        case simdjson::dom::element_type::STRING:
            // The text is copied, so the tree does not point into the parser's buffer.
            return json(std::string(std::string_view(element)));
        case simdjson::dom::element_type::BOOL:
            return json(bool(element));
        default:
            return json();
    }
}

}  // namespace

// Keeps only the address, so value must outlive the view and any view taken from it.
JsonView JsonView::of(const json& value) {
    JsonView view;
    view.tree_ = &value;
    view.source_ = Source::Tree;
    return view;
}

JsonView::Kind JsonView::kind() const {
    switch (source_) {
        case Source::Tree:
            return treeKind(*tree_);
        case Source::Document:
            return documentKind(documentElement(element_));
        default:
            return Kind::Absent;
    }
}

// Null values count as not present, like a missing key.
bool JsonView::isPresent() const {
    const Kind k = kind();
    return k != Kind::Absent && k != Kind::Null;
}

bool JsonView::isNumber() const {
    const Kind k = kind();
    return k == Kind::Integer || k == Kind::Unsigned || k == Kind::Float;
}

// A tree object is searched with find; a document object is scanned member by member.
JsonView JsonView::member(std::string_view key) const {
    if (source_ == Source::Tree) {
        if (!tree_->is_object()) {
            return {};
        }
        auto it = tree_->find(key);
        return it == tree_->end() ? JsonView() : JsonView::of(*it);
    }
    if (source_ != Source::Document) {
        return {};
    }
    const Element element = documentElement(element_);
    if (element.type() != simdjson::dom::element_type::OBJECT) {
        return {};
    }
    JsonView found;
    // The scan does not stop at a match, so with {"a":1,"a":2} the key "a" reads 2, as nlohmann
    // keeps the last value; a null member comes back as a Null view, unlike in membersForKeys.
    for (auto m : simdjson::dom::object(element)) {
        if (m.key == key) {
            found = JsonView();
            found.source_ = Source::Document;
            std::memcpy(found.element_, static_cast<const void*>(&m.value), sizeof(Element));
        }
    }
    return found;
}

// A document array has no indexing here, so reaching index n walks n children; a loop over all
// elements is cheaper through visitElements.
JsonView JsonView::element(std::size_t index) const {
    if (source_ == Source::Tree) {
        if (!tree_->is_array() || index >= tree_->size()) {
            return {};
        }
        return JsonView::of((*tree_)[index]);
    }
    if (source_ != Source::Document) {
        return {};
    }
    const Element element = documentElement(element_);
    if (element.type() != simdjson::dom::element_type::ARRAY) {
        return {};
    }
    std::size_t at = 0;
    for (Element child : simdjson::dom::array(element)) {
        // Counts every child, so an index past the end falls through to absent.
        if (at++ == index) {
            JsonView found;
            found.source_ = Source::Document;
            std::memcpy(found.element_, static_cast<const void*>(&child), sizeof(Element));
            return found;
        }
    }
    return {};
}

// Scalars give 0; the document walks the whole container on each call.
std::size_t JsonView::size() const {
    if (source_ == Source::Tree) {
        return tree_->is_array() || tree_->is_object() ? tree_->size() : 0;
    }
    if (source_ != Source::Document) {
        return 0;
    }
    const Element element = documentElement(element_);
    std::size_t count = 0;
    if (element.type() == simdjson::dom::element_type::ARRAY) {
        for ([[maybe_unused]] Element child : simdjson::dom::array(element)) {
            ++count;
        }
    } else if (element.type() == simdjson::dom::element_type::OBJECT) {
        for ([[maybe_unused]] auto m : simdjson::dom::object(element)) {
            ++count;
        }
    }
    return count;
}

// Calls visit once per array element, in order, passing context back unchanged; anything but an
// array gives no calls.
void JsonView::visitElements(ElementVisitor visit, void* context) const {
    if (source_ == Source::Tree) {
        if (tree_->is_array()) {
            for (const auto& child : *tree_) {
                visit(context, JsonView::of(child));
            }
        }
        return;
    }
    if (source_ != Source::Document) {
        return;
    }
    const Element element = documentElement(element_);
    if (element.type() != simdjson::dom::element_type::ARRAY) {
        return;
    }
    for (Element child : simdjson::dom::array(element)) {
        JsonView view;
        view.source_ = Source::Document;
        std::memcpy(view.element_, static_cast<const void*>(&child), sizeof(Element));
        visit(context, view);
    }
}

// A tree object yields keys in sorted order, since nlohmann's default object is a std::map; a
// document yields them in the reply's order.
void JsonView::visitMembers(MemberVisitor visit, void* context) const {
    if (source_ == Source::Tree) {
        if (tree_->is_object()) {
            for (const auto& [key, value] : tree_->items()) {
                visit(context, key, JsonView::of(value));
            }
        }
        return;
    }
    if (source_ != Source::Document) {
        return;
    }
    const Element element = documentElement(element_);
    if (element.type() != simdjson::dom::element_type::OBJECT) {
        return;
    }
    for (auto m : simdjson::dom::object(element)) {
        JsonView view;
        view.source_ = Source::Document;
        std::memcpy(view.element_, static_cast<const void*>(&m.value), sizeof(Element));
        visit(context, m.key, view);
    }
}

// Fills found[k] with the member named sortedKeys[k]: the keys must be ascending without repeats,
// found must have room for as many views, and the view must be a dictionary, as both branches take
// it as an object directly.
void JsonView::membersForKeys(const std::vector<std::string>& sortedKeys, JsonView* found) const {
    // Every slot starts absent, so keys that are missing or null stay absent.
    std::fill(found, found + sortedKeys.size(), JsonView());
    if (source_ == Source::Tree) {
        const auto& members = tree_->get_ref<const json::object_t&>();
        // A dictionary far larger than the table is cheaper to look keys up in than to walk.
        if (members.size() > 4 * sortedKeys.size()) {
            // With 3 keys and 20 members, 20 exceeds 12, so each key is looked up on its own.
            for (std::size_t k = 0; k < sortedKeys.size(); ++k) {
                auto it = members.find(sortedKeys[k]);
                if (it != members.end() && platform::foundation::isPresent(it->second)) {
                    found[k] = JsonView::of(it->second);
                }
            }
            return;
        }
        // Both sides are sorted: one walk. Keys are unique on both sides, so a matched member cannot
        // match the next key.
        auto member = members.begin();
        // With keys ["a","c"] and members a, b, c, the walk matches a, steps past b and matches c.
        for (std::size_t k = 0; k < sortedKeys.size(); ++k) {
            int order = -1;
            // order stays -1 when the members run out, which the check below treats as no match.
            while (member != members.end() && (order = member->first.compare(sortedKeys[k])) < 0) {
                ++member;
            }
            if (member == members.end() || order != 0) {
                continue;
            }
            if (platform::foundation::isPresent(member->second)) {
                found[k] = JsonView::of(member->second);
            }
            // Advancing past the match leaves the next search starting at the following member.
            ++member;
        }
        return;
    }
    if (source_ != Source::Document) {
        return;
    }
    // The document keeps the reply's order: each member finds its key among the sorted ones. A repeated
    // key is met again later and overwrites, so the last one counts, null included, as in nlohmann's tree.
    const Element element = documentElement(element_);
    for (auto m : simdjson::dom::object(element)) {
        // One binary search among the sorted keys for each document member.
        auto at = std::lower_bound(sortedKeys.begin(), sortedKeys.end(), m.key,
                                   [](const std::string& a, std::string_view b) { return a < b; });
        if (at == sortedKeys.end() || *at != m.key) {
            continue;
        }
        JsonView& slot = found[static_cast<std::size_t>(at - sortedKeys.begin())];
        // A null resets the slot, so {"a":1,"a":null} leaves "a" absent.
        if (m.value.is_null()) {
            slot = JsonView();
            continue;
        }
        slot.source_ = Source::Document;
        // Cleared so that a slot does not keep a stale tree pointer.
        slot.tree_ = nullptr;
        std::memcpy(slot.element_, static_cast<const void*>(&m.value), sizeof(Element));
    }
}

// Anything but a boolean reads false.
bool JsonView::boolean() const {
    if (source_ == Source::Tree) {
        return tree_->is_boolean() && tree_->get<bool>();
    }
    if (source_ != Source::Document) {
        return false;
    }
    const Element element = documentElement(element_);
    return element.is_bool() && bool(element);
}

// Floats and text read 0; in the document only values stored as signed 64-bit are returned, so
// integers beyond that range read 0 there.
long long JsonView::integer() const {
    if (source_ == Source::Tree) {
        return tree_->is_number_integer() ? tree_->get<long long>() : 0;
    }
    if (source_ != Source::Document) {
        return 0;
    }
    const Element element = documentElement(element_);
    return element.type() == simdjson::dom::element_type::INT64 ? int64_t(element) : 0;
}

// Negative values read 0 in both branches: the tree's signed kind fails is_number_unsigned, and
// the document clamps.
unsigned long long JsonView::unsignedInteger() const {
    if (source_ == Source::Tree) {
        return tree_->is_number_unsigned() ? tree_->get<unsigned long long>() : 0;
    }
    if (source_ != Source::Document) {
        return 0;
    }
    const Element element = documentElement(element_);
    switch (element.type()) {
        case simdjson::dom::element_type::INT64: {
            const int64_t value = int64_t(element);
            return value < 0 ? 0 : static_cast<unsigned long long>(value);
        }
        case simdjson::dom::element_type::UINT64:
            return uint64_t(element);
        default:
            return 0;
    }
}

// Every numeric kind converts; integers beyond 2^53 may not convert exactly.
double JsonView::floating() const {
    if (source_ == Source::Tree) {
        return tree_->is_number() ? tree_->get<double>() : 0;
    }
    if (source_ != Source::Document) {
        return 0;
    }
    const Element element = documentElement(element_);
    switch (element.type()) {
        case simdjson::dom::element_type::INT64:
            return static_cast<double>(int64_t(element));
        case simdjson::dom::element_type::UINT64:
            return static_cast<double>(uint64_t(element));
        case simdjson::dom::element_type::DOUBLE:
            return double(element);
        default:
            return 0;
    }
}

// The view points into the tree's string or the parser's buffer and lasts as long as that owner.
std::string_view JsonView::text() const {
    if (source_ == Source::Tree) {
        return tree_->is_string() ? std::string_view(tree_->get_ref<const std::string&>())
                                  : std::string_view();
    }
    if (source_ != Source::Document) {
        return {};
    }
    const Element element = documentElement(element_);
    return element.is_string() ? std::string_view(element) : std::string_view();
}

// A tree view returns a copy; a document view rebuilds an equivalent tree with documentTree.
json JsonView::toJson() const {
    if (source_ == Source::Tree) {
        return *tree_;
    }
    if (source_ != Source::Document) {
        return json();
    }
    return documentTree(documentElement(element_));
}

}  // namespace platform::foundation
