// SPDX-License-Identifier: MIT
// The JSON that kelmora-count writes, in each of its shapes, holds to the schema documented
// in docs/kelmora-count.schema.json; and the validator used for it refuses what breaks it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "JsonSchema.h"
#include "tests/support/GitFixture.h"

#ifndef KELMORA_SOURCE_DIR
#error "KELMORA_SOURCE_DIR names the source folder"
#endif

namespace {

// Holds the tool's JSON output to the documented schema, and then checks that the validator doing
// this can say no. SetUp reads and parses the schema for each test; Validate parses a text and
// returns an empty string only if it is JSON and fits. One test feeds it the output of many real
// runs, the other documents broken by hand.
class JsonSchemaTest : public CliTest {
  protected:
    void SetUp() override {
        CliTest::SetUp();
        std::string error;
        m_text = Slurp(std::string(KELMORA_SOURCE_DIR) + "/docs/kelmora-count.schema.json");
        auto schema = ParseJson(m_text, error);
        // Must stop the set-up here, as the next line takes the value out of the optional.
        ASSERT_TRUE(schema) << error;
        m_schema = std::move(*schema);
    }
    std::string Validate(const std::string& text) const {
        std::string error;
        const std::optional<JsonValue> value = ParseJson(text, error);
        if (!value) {
            // Text that does not parse also gives a non-empty answer, so callers can treat an
            // empty string as the one sign of success.
            return "not JSON: " + error;
        }
        return JsonSchema(m_schema).Validate(*value);
    }
    std::string m_text;
    JsonValue m_schema;
};

TEST_F(JsonSchemaTest, EveryShapeOfRealOutputHolds) {
    // One line with code and a comment, one blank and one with a comment alone, so the different
    // counts are not all zero.
    m_dir.Write("p/a.c", "a; // b\n\n/* c */\n");
    // The byte E9 on its own is not valid UTF-8, so the output has to carry a path that cannot be
    // copied into JSON as it stands.
    m_dir.Write(std::string("p/caf\xE9.h"), "x;\n");
    // Both baselines are taken before new.c exists, so the later --diff runs against them have an
    // added file to report.
    ASSERT_EQ(Run({"p", "-o", "old.kmr"}).status, 0);
    ASSERT_EQ(Run({"--format", "json", "p", "-o", "old.json"}).status, 0);
    m_dir.Write("p/new.c", "n;\n");
    // Some runs are meant to go wrong in part: gone.c is never made, and /proc/self/mem opens but
    // cannot be read from its start. The dash reads the text given to Run below.
    const std::vector<std::vector<std::string>> runs = {
        {"p"},
        {"p", "gone.c", "-"},
        {"empty-folder"},
        {"--by", "dir", "p"},
        {"--by", "ext", "--sort", "lines", "--top", "1", "p"},
        {"--by", "dir", "empty-folder"},
        {"--sum", "old.json", "old.json"},
        {"--diff", "old.kmr", "p"},
        {"--diff", "old.json", "p"},
        {"--diff", "old.json", "old.json"},
        {"/proc/self/mem"},
        {"--rev", "HEAD", "p"},
        {"--history", "p"},
        {"--history=HEAD..HEAD", "p"},
        {"--diff", "HEAD", "p"},
        {"--syntax", "language", "p", "gone.c"},
        {"--syntax", "language", "--by", "lang", "--sort", "code", "p"},
        {"--rev", "HEAD", "--syntax", "language", "--by", "lang", "p"},
    };
    // The runs with HEAD need a commit, so the repository must be ready before the loop. Only p is
    // added, which keeps the baselines out of it.
    ASSERT_EQ(RunGit(m_dir.path(), "init -q"), 0);
    ASSERT_EQ(RunGit(m_dir.path(), "add p"), 0);
    ASSERT_EQ(RunGit(m_dir.path(), "commit -q -m p"), 0);
    m_dir.MakeDir("empty-folder");
    for (std::vector<std::string> args : runs) {
        // Goes in front, so args[1] in the messages is the first argument of the run itself.
        args.insert(args.begin(), "--format=json");
        const ToolResult r = Run(args, "stdin;\n");
        // Statuses 1 and 2 are accepted as well, because the output must be complete JSON that
        // fits the schema even when an input failed.
        ASSERT_LE(r.status, 2);
        ASSERT_FALSE(r.out.empty()) << args[1];
        EXPECT_EQ(Validate(r.out), "") << args[1] << "\n" << r.out;
    }
}

TEST_F(JsonSchemaTest, TheValidatorRefusesBrokenOutput) {
    const std::string good =
        "{\"version\": 1, \"files\": [], \"total\": {\"lines\": 0, \"code\": 0, \"comment\": 0, "
        "\"blank\": 0, \"both\": 0, \"files\": 0}}";
    // Shows first that the schema accepts a sound document; without this, a schema that refused
    // everything would pass the loop below.
    ASSERT_EQ(Validate(good), "");
    // Each text must stay well-formed JSON, since Validate also answers with an error for text it
    // cannot parse and the case would then prove nothing about the schema.
    for (const std::string& bad : {
             std::string("{\"files\": [], \"total\": null}"),
             std::string("{\"version\": 2, \"files\": [], \"total\": {}}"),
             std::string("{\"version\": 1, \"files\": [], \"total\": null}"),
             std::string("{\"version\": 1, \"files\": [{\"path\": \"c:\\\\a\"}], \"total\": "
                         "{\"lines\": 0, \"code\": 0, \"comment\": 0, \"blank\": 0, \"both\": 0, "
                         "\"files\": 0}}"),
             std::string("{\"version\": 1, \"files\": [], \"total\": {\"lines\": -1, \"code\": 0, "
                         "\"comment\": 0, \"blank\": 0, \"both\": 0, \"files\": 0}}"),
             std::string(
                 "{\"version\": 1, \"version\": 1, \"files\": [], \"total\": {\"lines\": "
                 "0, \"code\": 0, \"comment\": 0, \"blank\": 0, \"both\": 0, \"files\": 0}}"),
             std::string("{\"version\": 1, \"by\": \"file\", \"groups\": [], \"total\": "
                         "{\"lines\": 0, \"code\": 0, \"comment\": 0, \"blank\": 0, \"both\": 0, "
                         "\"files\": 0}}"),
             // A history row with a short id, and one with a date that is not UTC.
             std::string("{\"version\": 1, \"commits\": [{\"commit\": \"abc123\", \"date\": "
                         "\"2024-01-02T03:04:05Z\", \"files\": 0, \"lines\": 0, \"code\": 0, "
                         "\"comment\": 0, \"blank\": 0, \"both\": 0}]}"),
             std::string("{\"version\": 1, \"commits\": [{\"commit\": \"" + std::string(40, 'a') +
                         "\", \"date\": \"2024-01-02T03:04:05+01:00\", \"files\": 0, \"lines\": "
                         "0, \"code\": 0, \"comment\": 0, \"blank\": 0, \"both\": 0}]}"),
         }) {
        EXPECT_NE(Validate(bad), "") << bad;
    }
    // A keyword outside the subset is refused rather than ignored.
    std::string error;
    // Kept in a named variable because JsonSchema holds only a reference to it.
    const JsonValue loose = *ParseJson("{\"maxLength\": 3}", error);
    // The string has two characters and would satisfy a maxLength of 3, so the refusal can only
    // come from the unknown keyword.
    EXPECT_NE(JsonSchema(loose).Validate(*ParseJson("\"c:\"", error)), "");
}

}  // namespace
