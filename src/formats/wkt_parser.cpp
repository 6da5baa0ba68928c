/*
 * Checks WKT text against its grammar by recursive descent and, as it goes, records each geometry
 * and ring as a node in pre-order and every ordinate in text order in the caller's document. One
 * token of lookahead from Tokens chooses between branches, such as whether a dimension word or a
 * comma comes next. Each step returns a Failure, nullptr when its part was read, and the first
 * error text is passed straight up, though a parent's missing closing parenthesis takes its place
 * unless the collection nesting cap was hit. Nodes are appended before their children are read,
 * and a node's count is filled in once its body is done.
 */
#include "formats/wkt_parser.h"

#include <array>

#include "formats/error.h"
#include "formats/wkt_tokenizer.h"

namespace formats {
namespace {

using Failure = const char*;  // an error text, or nullptr for success
constexpr Failure ok = nullptr;

bool equals_ignoring_case(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Only ASCII capitals are folded, so `lower` must already be lower case; "PoInT" matches
        // "point".
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) != lower[i]) return false;
    }
    return true;
}

bool is_ascii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

struct TypeName {
    std::string_view name;
    WktKind kind;
    bool takes_suffix;  // POINTZ, POINTM, POINTZM written as one word
};

// Entries are matched by prefix, so "POINTZM" matches "point" with suffix "zm". LINEARRING reads
// as a line string but takes no glued suffix, so "LINEARRINGZ" matches no entry and is an invalid
// type.
constexpr std::array<TypeName, 8> type_names{{
    {"point", WktKind::point, true},
    {"linestring", WktKind::linestring, true},
    {"linearring", WktKind::linestring, false},
    {"polygon", WktKind::polygon, true},
    {"multipoint", WktKind::multipoint, true},
    {"multilinestring", WktKind::multilinestring, true},
    {"multipolygon", WktKind::multipolygon, true},
    {"geometrycollection", WktKind::geometrycollection, true},
}};

std::optional<WktDimension> dimension_of(std::string_view word) {
    if (equals_ignoring_case(word, "z")) return WktDimension{true, false};
    if (equals_ignoring_case(word, "m")) return WktDimension{false, true};
    if (equals_ignoring_case(word, "zm")) return WktDimension{true, true};
    return std::nullopt;
}

class WktParser {
public:
    WktParser(std::string_view text, WktDocument& document) : tokens_(text), document_(document) {}

    Failure parse() {
        const Token t = tokens_.next();
        if (t.is(Token::Type::bad_number)) return bad_number_text;
        if (!t.is(Token::Type::word)) return "Invalid WKT format";
        if (!is_ascii(t.word)) return "Encountered non-ascii word";
        return tagged(t.word);
    }

private:
    // A type word, with or without a glued dimension, then its body.
    Failure tagged(std::string_view word) {
        for (const TypeName& type : type_names) {
            if (word.size() < type.name.size() || !equals_ignoring_case(word.substr(0, type.name.size()), type.name))
                continue;
            const std::string_view suffix = word.substr(type.name.size());
            // A bare type word leaves the dimension to be found after it by infer; a glued suffix
            // other than z, m or zm falls through to the later entries and ends as an invalid
            // type.
            if (suffix.empty()) return tagged_body(type.kind, std::nullopt);
            if (!type.takes_suffix) continue;
            if (const auto dimension = dimension_of(suffix)) return tagged_body(type.kind, dimension);
        }
        return "Invalid type encountered";
    }

    Failure tagged_body(WktKind kind, std::optional<WktDimension> given) {
        if (kind != WktKind::geometrycollection) return with_dimension(kind, given);
        // Setting too_deep_ makes every enclosing with_parens return this text without checking
        // its own closing parenthesis.
        if (depth_ == max_collection_depth) {
            too_deep_ = true;
            return too_deep_text;
        }
        ++depth_;
        const Failure f = with_dimension(kind, given);
        --depth_;
        return f;
    }

    Failure with_dimension(WktKind kind, std::optional<WktDimension> given) {
        WktDimension dimension;
        if (given)
            dimension = *given;
        else if (const Failure f = infer(dimension))
            return f;
        return with_parens(kind, dimension);
    }

    // The dimension word after the type word, if any; EMPTY stays for the body to read.
    Failure infer(WktDimension& dimension) {
        const Token& t = tokens_.peek();
        // Both the end of the text and a bad number token stop here with the end-of-stream text.
        if (t.is(Token::Type::end) || t.is(Token::Type::bad_number)) return "End of stream";
        dimension = {};
        // Any other token, usually the open parenthesis, means a plain XY geometry and is left for
        // with_parens to read.
        if (!t.is(Token::Type::word)) return ok;
        if (const auto d = dimension_of(t.word)) {
            dimension = *d;
            tokens_.next();
            return ok;
        }
        return equals_ignoring_case(t.word, "empty") ? ok : "Unexpected word before open paren";
    }

    Failure with_parens(WktKind kind, WktDimension dimension) {
        const Token open = tokens_.next();
        if (open.is(Token::Type::bad_number)) return bad_number_text;
        // An index, not a reference, because body appends more nodes and the vector may
        // reallocate.
        const std::size_t node = document_.nodes.size();
        // The node goes in before the EMPTY check, so "POINT EMPTY" leaves a node with count 0 and
        // no values.
        document_.nodes.push_back({kind, dimension, 0});
        if (open.is(Token::Type::word) && equals_ignoring_case(open.word, "empty")) return ok;
        if (!open.is(Token::Type::open)) return "Missing open parenthesis for type";
        const Failure inner = body(kind, dimension, node);
        if (too_deep_) return inner;
        const Token close = tokens_.next();
        if (close.is(Token::Type::bad_number)) return bad_number_text;
        // The close token is read even after an inner failure, so a failed body followed by
        // anything but ")" reports the missing parenthesis instead of its own error.
        if (!close.is(Token::Type::close)) return "Missing closing parenthesis for type";
        return inner;
    }

    Failure body(WktKind kind, WktDimension dimension, std::size_t node) {
        std::size_t count = 0;
        Failure f = ok;
        switch (kind) {
            case WktKind::point:
                f = coord(dimension);
                count = 1;
                break;
            case WktKind::linestring:
                f = many(count, [&] { return coord(dimension); });
                break;
            case WktKind::polygon:
            case WktKind::multilinestring:
                // Each ring or member line string needs its own parentheses or EMPTY; a polygon's
                // count is its number of rings.
                f = many(count, [&] { return with_parens(WktKind::linestring, dimension); });
                break;
            case WktKind::multipoint:
                f = many(count, [&] { return multipoint_member(dimension); });
                break;
            case WktKind::multipolygon:
                f = many(count, [&] { return with_parens(WktKind::polygon, dimension); });
                break;
            case WktKind::geometrycollection:
                f = collection_members(count);
                break;
        }
        // Written even on failure; this uses the saved index because the child nodes were pushed
        // after this one.
        document_.nodes[node].count = count;
        return f;
    }

    template <typename Item>
    Failure many(std::size_t& count, Item&& item) {
        if (const Failure f = item()) return f;
        // count is set only after the first item succeeds: "(1 2, 3 4, 5 6)" gives 3 after two
        // commas, and "()" fails on its first item.
        for (count = 1; tokens_.peek().is(Token::Type::comma); ++count) {
            tokens_.next();
            if (const Failure f = item()) return f;
        }
        return ok;
    }

    // A member written in parentheses, or as a bare coordinate.
    Failure multipoint_member(WktDimension dimension) {
        // Only a peeked open parenthesis selects the nested form; "MULTIPOINT (1 2, 3 4)" takes
        // the bare branch, which pushes its own point node with count 1 before the values.
        if (tokens_.peek().is(Token::Type::open)) return with_parens(WktKind::point, dimension);
        document_.nodes.push_back({WktKind::point, dimension, 1});
        return coord(dimension);
    }

    // Members carry their own type words and dimensions; the collection's own is not used.
    Failure collection_members(std::size_t& count) {
        // Each member is a separately tagged geometry, so a nested GEOMETRYCOLLECTION passes
        // through tagged_body and its depth cap again.
        return many(count, [&]() -> Failure {
            const Token t = tokens_.next();
            if (t.is(Token::Type::bad_number)) return bad_number_text;
            if (!t.is(Token::Type::word)) return "Expected a word in GEOMETRYCOLLECTION";
            return tagged(t.word);
        });
    }

    Failure ordinate(Failure missing) {
        const Token t = tokens_.next();
        if (t.is(Token::Type::bad_number)) return bad_number_text;
        if (!t.is(Token::Type::number)) return missing;
        // Values are appended in reading order, which the reader depends on to pair them with
        // nodes walked in the same pre-order.
        document_.values.push_back(t.number);
        return ok;
    }

    // Reads two to four ordinates in X, Y, Z, M order; ZM reads four, and "POINT Z (1 2)" fails at
    // the Z ordinate.
    Failure coord(WktDimension dimension) {
        if (const Failure f = ordinate("Expected a number for the X coordinate")) return f;
        if (const Failure f = ordinate("Expected a number for the Y coordinate")) return f;
        if (dimension.has_z)
            if (const Failure f = ordinate("Expected a number for the Z coordinate")) return f;
        if (dimension.has_m)
            if (const Failure f = ordinate("Expected a number for the M coordinate")) return f;
        return ok;
    }

    Tokens tokens_;
    WktDocument& document_;
    // How many geometry collections are open right now, compared against max_collection_depth.
    int depth_ = 0;
    bool too_deep_ = false;  // the nesting cap: no enclosing error may hide it
};

}  // namespace

const char* parse_wkt(std::string_view text, WktDocument& document) { return WktParser(text, document).parse(); }

}  // namespace formats
