// Walks a descriptor exactly as the player reads it, and says in a user's
// words what the player will skip or where it will stop.
#include "descriptor/descriptor_check.h"

#include <cctype>

#include "descriptor/records.h"
#include "descriptor/token_reader.h"

namespace {

struct Checker {
    explicit Checker(std::FILE* file) : in(file) {}
    TokenReader in;
    std::vector<Finding> findings;
    int lineAfterY = 0;  // numbers here look like more pairs of the Y record before

    void report(int line, int column, std::string message) {
        findings.push_back({line, column, std::move(message)});
    }
    void reportHere(std::string message) { report(in.startLine, in.startColumn, std::move(message)); }

    std::string quoted(const std::string& token) const {
        return "\"" + token + (token.size() == LONGEST_TOKEN_KEPT ? "...\"" : "\"");
    }

    // The word where a number was expected, read for the message.
    std::string wordHere() {
        std::string word;
        const int line = in.startLine, column = in.startColumn;
        readToken(in, word);
        in.startLine = line, in.startColumn = column;
        return word;
    }

    void skippedToken(const std::string& token);
    bool checkRecord(const Record& record, int line, int column);
    void checkRestOfLine();
    std::string unreadable(IntRead result, const std::string& consequence);
};

bool looksLikeNumber(const std::string& token) {
    size_t i = token[0] == '+' || token[0] == '-' ? 1 : 0;
    return i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]));
}

std::string upper(std::string token) {
    for (char& c : token) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return token;
}

void Checker::skippedToken(const std::string& token) {
    if (looksLikeNumber(token)) {
        if (in.startLine == lineAfterY)
            reportHere("number " + quoted(token) +
                       " is on the line after a Y record: only pairs on the Y record's own line belong to it, "
                       "so it is skipped");
        else
            reportHere("number " + quoted(token) + " does not belong to any record and is skipped");
        return;
    }
    if (findRecord(upper(token))) {
        reportHere(quoted(token) + " is skipped: keywords are upper case (" + quoted(upper(token)) + ")");
        return;
    }
    for (const Record& record : RECORDS) {
        const std::string keyword = record.keyword;
        if (token.size() > keyword.size() && token.compare(0, keyword.size(), keyword) == 0 &&
            looksLikeNumber(token.substr(keyword.size()))) {
            reportHere(quoted(token) + " is skipped: a keyword needs white space before its numbers");
            return;
        }
    }
    reportHere("unknown word " + quoted(token) + " is skipped");
}

std::string Checker::unreadable(IntRead result, const std::string& consequence) {
    if (result == IntRead::TOO_LARGE) return "number " + in.numberText + " does not fit in 32 bits: " + consequence;
    return quoted(wordHere()) + " is not a number: " + consequence;
}

// False when the record ends the replay.
bool Checker::checkRecord(const Record& record, int line, int column) {
    const std::string name = quoted(record.keyword);
    int values[4];
    for (int i = 0; i < record.argumentCount; ++i) {
        const IntRead result = readInt(in, values[i]);
        if (result == IntRead::OK) continue;
        if (result == IntRead::FILE_END) {
            report(line, column, name + " needs " + std::to_string(record.argumentCount) +
                                     " numbers but the file ends after " + std::to_string(i) +
                                     ": the record is not drawn");
        } else {
            reportHere(unreadable(result, "the replay ends here and the " + name + " record is not drawn"));
        }
        return false;
    }
    if (record.modeKey == 0 && (colorKey(values[0]) == 'q' || colorKey(values[0]) == 'Q')) {
        report(line, column, "COLOR " + std::to_string(values[0]) + " presses Q: the program quits here");
        return false;
    }
    if (record.modeKey == 'Y') checkRestOfLine();
    return true;
}

void Checker::checkRestOfLine() {
    int x, y;
    for (;;) {
        IntRead result = readInt(in, x, true);
        if (result == IntRead::OK) {
            const int line = in.startLine, column = in.startColumn;
            result = readInt(in, y, true);
            if (result == IntRead::LINE_END || result == IntRead::FILE_END) {
                report(line, column, "the Y record's last pair is incomplete: " + std::to_string(x) + " is ignored");
                break;
            }
        }
        if (result == IntRead::LINE_END || result == IntRead::FILE_END) break;
        if (result != IntRead::OK) {
            reportHere(unreadable(result, "the rest of the Y record's line is skipped"));
            break;
        }
    }
    skipLine(in);
    lineAfterY = in.line;
}

}  // namespace

std::vector<Finding> checkDescriptor(std::FILE* file) {
    Checker checker(file);
    std::string token;
    while (readToken(checker.in, token) && token != "END") {
        const Record* record = findRecord(token);
        if (!record) {
            checker.skippedToken(token);
        } else if (!checker.checkRecord(*record, checker.in.startLine, checker.in.startColumn)) {
            break;
        }
    }
    return std::move(checker.findings);
}
