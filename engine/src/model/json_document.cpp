/*
 * Parses JSON text into a flat JsonDocument: one vector of nodes in document order, plus one
 * character buffer that holds every string and key. nlohmann's SAX parser drives
 * JsonDocumentBuilder, which appends one node per value. Each container node records how many
 * members it has and the index just past its last descendant, so its whole subtree is one
 * contiguous range. JsonValue reads a node by its index, converts between number types when asked,
 * and finds object members by scanning them.
 */
#include "model/json_document.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace model {

// Receives nlohmann's parse events and appends one node per value. Open containers are kept on a
// stack to count their members and close their range.
class JsonDocumentBuilder {
public:
    using Json = nlohmann::json;
    using Node = JsonDocument::Node;
    using Type = JsonDocument::Type;

    explicit JsonDocumentBuilder(JsonDocument& doc) : doc_(doc) {}

    // Each event handler returns true so that parsing goes on; a false return stops sax_parse,
    // which then reports failure.
    bool null() { return add(Type::Null), true; }
    bool boolean(bool value) { return add(Type::Boolean).boolean = value, true; }
    bool number_integer(Json::number_integer_t value) { return add(Type::Integer).integer = value, true; }
    bool number_unsigned(Json::number_unsigned_t value) { return add(Type::Unsigned).natural = value, true; }
    // The number's original text is ignored; only its double value is kept.
    bool number_float(Json::number_float_t value, const Json::string_t&) { return add(Type::Float).real = value, true; }
    bool string(Json::string_t& value) {
        // The characters are stored before the node is added, so the node refers to them by offset
        // and size.
        const uint32_t at = keep(value);
        Node& n = add(Type::String);
        n.text = {at, static_cast<uint32_t>(value.size())};
        return true;
    }
    // Returning false aborts the parse, so JsonDocument::parse gives nullopt.
    bool binary(Json::binary_t&) { return false; }  // never in JSON text
    bool start_object(size_t) { return open(Type::Object); }
    bool start_array(size_t) { return open(Type::Array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    // The key is held until the next add, which attaches it to the value it names.
    bool key(Json::string_t& name) {
        key_at_ = keep(name);
        key_size_ = static_cast<uint32_t>(name.size());
        return true;
    }
    bool parse_error(size_t, const std::string&, const Json::exception&) { return false; }

private:
    // Nodes hold offsets into chars_ rather than pointers, so later growth of the buffer leaves
    // earlier strings and keys valid.
    uint32_t keep(std::string_view chars) {
        const auto at = static_cast<uint32_t>(doc_.chars_.size());
        doc_.chars_ += chars;
        return at;
    }

    // A new value, a member of the innermost open container (with the pending key in an object).
    Node& add(Type type) {
        Node node{};
        node.type = type;
        // Only members of an object take the pending key; array elements keep zero key fields.
        const bool in_object = !open_.empty() && doc_.nodes_[open_.back()].type == Type::Object;
        if (in_object) {
            node.key_at = key_at_;
            node.key_size = key_size_;
        }
        doc_.nodes_.push_back(node);
        // The parent is reached by its index, not by a reference, because push_back may have moved
        // the node vector.
        if (!open_.empty()) ++doc_.nodes_[open_.back()].members.size;
        return doc_.nodes_.back();
    }
    bool open(Type type) {
        add(type).members = {0, 0};
        // The container is pushed onto open_ only after add, so it is counted in its parent and
        // not in itself.
        open_.push_back(static_cast<uint32_t>(doc_.nodes_.size() - 1));
        return true;
    }
    bool close() {
        // Every descendant was appended before this close event, so end is one past the last of
        // them.
        doc_.nodes_[open_.back()].members.end = static_cast<uint32_t>(doc_.nodes_.size());
        open_.pop_back();
        return true;
    }

    JsonDocument& doc_;
    std::vector<uint32_t> open_;
    uint32_t key_at_ = 0, key_size_ = 0;
};

std::optional<JsonDocument> JsonDocument::parse(std::string_view text) {
    JsonDocument doc;
    JsonDocumentBuilder builder(doc);
    // sax_parse returns false on a syntax error or on binary data.
    if (!nlohmann::json::sax_parse(text, &builder)) return std::nullopt;
    return doc;
}

// Integers beyond 2^53 round: 9007199254740993 reads as 9007199254740992.
double JsonValue::real() const {
    switch (node().type) {
        case Type::Integer:
            return static_cast<double>(node().integer);
        case Type::Unsigned:
            return static_cast<double>(node().natural);
        default:
            return node().real;
    }
}

// A Float is truncated toward zero, so 2.9 gives 2 and -2.9 gives -2.
int64_t JsonValue::integer() const {
    switch (node().type) {
        case Type::Unsigned:
            return static_cast<int64_t>(node().natural);
        case Type::Float:
            return static_cast<int64_t>(node().real);
        default:
            return node().integer;
    }
}

// Member 0 is the node right after the container, and each later member is reached by one step of
// after, so reaching member i takes i steps.
JsonValue JsonValue::operator[](size_t i) const {
    uint32_t index = index_ + 1;
    for (; i > 0; --i) index = doc_->after(index);
    return JsonValue(doc_, index);
}

// The scan runs to the end, so with duplicate keys the last one wins: {"a":1,"a":2} finds 2.
std::optional<JsonValue> JsonValue::find(std::string_view key) const {
    if (!is_object()) return std::nullopt;
    std::optional<JsonValue> found;
    for (JsonValue member : *this) {
        const JsonDocument::Node& n = member.node();
        if (doc_->chars(n.key_at, n.key_size) == key) found = member;
    }
    return found;
}

JsonValue JsonValue::at(std::string_view key) const {
    if (auto member = find(key)) return *member;
    throw std::out_of_range("JSON object has no member \"" + std::string(key) + "\".");
}

}  // namespace model
