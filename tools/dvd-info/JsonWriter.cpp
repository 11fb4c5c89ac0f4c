// JsonWriter: indented JSON output.
#include "JsonWriter.h"

#include <cstdio>

std::string JsonWriter::Escape(std::string_view s) {
    std::string out = "\"";
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

void JsonWriter::Item(std::string_view key) {
    if (!first_.empty()) {
        out_ += first_.back() ? "\n" : ",\n";
        first_.back() = false;
        out_.append(first_.size() * 2, ' ');
    }
    if (!key.empty())
        out_ += Escape(key) + ": ";
}

void JsonWriter::BeginObject(std::string_view key) {
    Item(key);
    out_ += "{";
    first_.push_back(true);
}

void JsonWriter::EndObject() {
    bool empty = first_.back();
    first_.pop_back();
    if (!empty) {
        out_ += "\n";
        out_.append(first_.size() * 2, ' ');
    }
    out_ += "}";
    if (first_.empty())
        out_ += "\n";
}

void JsonWriter::BeginArray(std::string_view key) {
    Item(key);
    out_ += "[";
    first_.push_back(true);
}

void JsonWriter::EndArray() {
    bool empty = first_.back();
    first_.pop_back();
    if (!empty) {
        out_ += "\n";
        out_.append(first_.size() * 2, ' ');
    }
    out_ += "]";
}

void JsonWriter::String(std::string_view key, std::string_view value) {
    Item(key);
    out_ += Escape(value);
}

void JsonWriter::Number(std::string_view key, std::int64_t value) {
    Item(key);
    out_ += std::to_string(value);
}

void JsonWriter::Bool(std::string_view key, bool value) {
    Item(key);
    out_ += value ? "true" : "false";
}

void JsonWriter::Null(std::string_view key) {
    Item(key);
    out_ += "null";
}
