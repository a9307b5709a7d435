// SPDX-License-Identifier: MIT
// Json: a small reader of JSON text (RFC 8259), for the outputs that --sum and --diff read
// back and for the schema test. Whole documents only, nesting at most 200 deep; strings are
// kept as UTF-8. Writing JSON is the report writer's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct JsonMember;

struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    bool isInteger = false;    // a number written without fraction or exponent that fits
    std::int64_t integer = 0;  // its value, when isInteger
    std::string string;
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;  // in the order written

    // The member called `key` of an object, or nullptr.
    const JsonValue* Find(std::string_view key) const;
};

// One member of an object: its name and its value. A pair of a string and a JsonValue cannot
// be held by JsonValue itself, since the value is incomplete there.
struct JsonMember {
    JsonMember(std::string name, JsonValue value)
        : first(std::move(name)), second(std::move(value)) {}
    std::string first;
    JsonValue second;
};

// The value of the whole text; nothing, with the reason and its byte offset in `error`, when
// the text is not JSON.
std::optional<JsonValue> ParseJson(std::string_view text, std::string& error);
