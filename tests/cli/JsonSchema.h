// SPDX-License-Identifier: MIT
// A validator for the part of JSON Schema (2020-12) that docs/kelmora-count.schema.json
// uses: $ref into $defs, oneOf, type, const, enum, minimum, pattern, properties, required,
// additionalProperties false and items; title, description, $schema and $id are notes. A
// schema using any other keyword is refused, so the subset cannot grow unnoticed. Objects
// holding a member name twice are refused too.
#pragma once

#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Json.h"

// Checks a parsed JSON value against a parsed schema and returns the first problem as text, or an
// empty string when there is none. Validate starts Check at the schema's root; Check tests the
// keywords present one after another and calls itself for references, choices, members and
// elements, lengthening a path such as $.files[0].path that opens each message. Resolve finds
// references in the root schema, whichever sub-schema they stand in, while Equal and HasType
// settle single comparisons. The object keeps no state between calls and only refers to the
// schema, which must outlive it.
class JsonSchema {
  public:
    explicit JsonSchema(const JsonValue& schema) : m_root(schema) {}

    // Empty when `value` is valid; otherwise where and why it is not.
    std::string Validate(const JsonValue& value) const { return Check(m_root, value, "$"); }

  private:
    // Deep equality for const and enum. Values of different types are never equal, so 1 does not
    // match true or "1".
    static bool Equal(const JsonValue& a, const JsonValue& b) {
        if (a.type != b.type) {
            return false;
        }
        switch (a.type) {
            case JsonValue::Type::Null:
                return true;
            case JsonValue::Type::Bool:
                return a.boolean == b.boolean;
            case JsonValue::Type::Number:
                // Only the numeric value counts; isInteger is not compared.
                return a.number == b.number;
            case JsonValue::Type::String:
                return a.string == b.string;
            case JsonValue::Type::Array:
                if (a.items.size() != b.items.size()) {
                    return false;
                }
                // Elements are compared in order, so [1,2] and [2,1] differ.
                for (std::size_t i = 0; i < a.items.size(); ++i) {
                    if (!Equal(a.items[i], b.items[i])) {
                        return false;
                    }
                }
                return true;
            case JsonValue::Type::Object:
                if (a.members.size() != b.members.size()) {
                    return false;
                }
                // The order of members does not matter. As both sides have the same number,
                // finding each of a's distinct names in b with an equal value is enough.
                for (const auto& [key, value] : a.members) {
                    const JsonValue* other = b.Find(key);
                    if (other == nullptr || !Equal(value, *other)) {
                        return false;
                    }
                }
                return true;
        }
        return false;
    }

    // A whole number satisfies both "number" and "integer", other numbers only the first. A type
    // name not listed here matches nothing, so a misspelt one in the schema shows up as a failure.
    static bool HasType(const JsonValue& v, std::string_view type) {
        switch (v.type) {
            case JsonValue::Type::Null:
                return type == "null";
            case JsonValue::Type::Bool:
                return type == "boolean";
            case JsonValue::Type::Number:
                return type == "number" || (type == "integer" && v.isInteger);
            case JsonValue::Type::String:
                return type == "string";
            case JsonValue::Type::Array:
                return type == "array";
            case JsonValue::Type::Object:
                return type == "object";
        }
        return false;
    }

    // Only references of the form #/$defs/name are followed; "#/$defs/total" looks up "total".
    // What follows the prefix is taken as one member name, further slashes included. For anything
    // else the result is null, which Check reports.
    const JsonValue* Resolve(const std::string& ref) const {
        constexpr std::string_view kPrefix = "#/$defs/";
        const JsonValue* defs = m_root.Find("$defs");
        // rfind from position 0 can match only at the start, so this asks whether ref begins with
        // the prefix.
        if (ref.rfind(kPrefix, 0) != 0 || defs == nullptr) {
            return nullptr;
        }
        return defs->Find(ref.substr(kPrefix.size()));
    }

    // A keyword that is absent asks nothing, and the first one that fails ends the check. at is
    // the path of v and appears in the message. Only schemas that the value leads to are visited,
    // so one for a member that does not occur is not looked at.
    std::string Check(const JsonValue& schema, const JsonValue& v, const std::string& at) const {
        static const std::set<std::string> kKnown = {
            "$schema", "$id",        "$defs",    "title", "description",
            "$ref",    "oneOf",      "type",     "const", "enum",
            "minimum", "properties", "required", "items", "additionalProperties",
            "pattern"};
        // This also refuses true and false as schemas, which the standard allows.
        // additionalProperties may still be false, as it is read directly below and not passed to
        // Check.
        if (schema.type != JsonValue::Type::Object) {
            return at + ": the schema is not an object";
        }
        for (const auto& [key, unused] : schema.members) {
            if (kKnown.count(key) == 0) {
                return at + ": the schema uses '" + key + "', which this validator does not know";
            }
        }
        if (v.type == JsonValue::Type::Object) {
            std::set<std::string> names;
            for (const auto& [key, unused] : v.members) {
                // Find gives a single member for a name, so a repeated one has to be caught here,
                // before the lookups below.
                if (!names.insert(key).second) {
                    return at + ": the member '" + key + "' is there twice";
                }
            }
        }
        if (const JsonValue* ref = schema.Find("$ref")) {
            const JsonValue* target = Resolve(ref->string);
            if (target == nullptr) {
                return at + ": no definition " + ref->string;
            }
            // The path stays the same because the value does, and keywords beside $ref still apply
            // afterwards. Recursion ends only by going down into members or elements, so a
            // definition must not lead back to itself through $ref or oneOf alone.
            if (std::string e = Check(*target, v, at); !e.empty()) {
                return e;
            }
        }
        if (const JsonValue* oneOf = schema.Find("oneOf")) {
            int passed = 0;
            std::string errors;
            // All choices are tried even after a match, since two matches are as wrong as none.
            // The message gives the count and the reason each failed choice gave.
            for (const JsonValue& option : oneOf->items) {
                const std::string e = Check(option, v, at);
                if (e.empty()) {
                    ++passed;
                } else {
                    errors += "\n  (" + e + ")";
                }
            }
            if (passed != 1) {
                return at + ": " + std::to_string(passed) + " of the oneOf choices match" + errors;
            }
        }
        if (const JsonValue* type = schema.Find("type")) {
            bool ok = false;
            // type is one name or a list of names; with a list such as ["string", "null"] one
            // fitting name is enough.
            if (type->type == JsonValue::Type::String) {
                ok = HasType(v, type->string);
            } else {
                for (const JsonValue& t : type->items) {
                    ok = ok || HasType(v, t.string);
                }
            }
            if (!ok) {
                return at + ": not of the type the schema asks";
            }
        }
        if (const JsonValue* c = schema.Find("const"); c != nullptr && !Equal(*c, v)) {
            return at + ": not the constant the schema asks";
        }
        if (const JsonValue* e = schema.Find("enum")) {
            bool found = false;
            // An empty list leaves found false, so it refuses every value.
            for (const JsonValue& option : e->items) {
                found = found || Equal(option, v);
            }
            if (!found) {
                return at + ": not one of the values the schema allows";
            }
        }
        // The bound itself is allowed: with a minimum of 0, 0 passes and -1 fails. Values that are
        // not numbers pass here and are left to type.
        if (const JsonValue* min = schema.Find("minimum");
            min != nullptr && v.type == JsonValue::Type::Number && v.number < min->number) {
            return at + ": below the minimum";
        }
        // regex_search accepts a match anywhere, so a pattern must carry ^ and $ to bind the whole
        // string: "b" alone accepts "abc". A malformed pattern makes std::regex throw.
        if (const JsonValue* pattern = schema.Find("pattern");
            pattern != nullptr && v.type == JsonValue::Type::String &&
            !std::regex_search(v.string, std::regex(pattern->string))) {
            return at + ": does not match " + pattern->string;
        }
        if (v.type == JsonValue::Type::Object) {
            const JsonValue* properties = schema.Find("properties");
            // Comes before the walk over the members, so a missing name is reported ahead of a bad
            // or unknown member.
            if (const JsonValue* required = schema.Find("required")) {
                for (const JsonValue& name : required->items) {
                    if (v.Find(name.string) == nullptr) {
                        return at + ": '" + name.string + "' is missing";
                    }
                }
            }
            const JsonValue* additional = schema.Find("additionalProperties");
            for (const auto& [key, member] : v.members) {
                const JsonValue* sub = properties != nullptr ? properties->Find(key) : nullptr;
                if (sub == nullptr) {
                    // Only a literal false forbids unlisted members. Otherwise they pass, and
                    // nothing inside them is checked.
                    if (additional != nullptr && additional->type == JsonValue::Type::Bool &&
                        !additional->boolean) {
                        return at + ": '" + key + "' is not allowed";
                    }
                    continue;
                }
                if (std::string e = Check(*sub, member, at + "." + key); !e.empty()) {
                    return e;
                }
            }
        }
        if (const JsonValue* items = schema.Find("items");
            items != nullptr && v.type == JsonValue::Type::Array) {
            // The one items schema applies to each element, and an empty array passes. The index
            // goes into the path, as in $.files[2].
            for (std::size_t i = 0; i < v.items.size(); ++i) {
                if (std::string e = Check(*items, v.items[i], at + "[" + std::to_string(i) + "]");
                    !e.empty()) {
                    return e;
                }
            }
        }
        return {};
    }

    // Not owned: the schema passed to the constructor must live as long as this object, so it
    // should be a named value and not a temporary.
    const JsonValue& m_root;
};
