// JsonWriter: writes indented JSON text: objects, arrays, strings (escaped, UTF-8 kept), numbers,
// booleans and null.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
public:
    void BeginObject(std::string_view key = {});
    void EndObject();
    void BeginArray(std::string_view key = {});
    void EndArray();
    void String(std::string_view key, std::string_view value);
    void Number(std::string_view key, std::int64_t value);
    void Bool(std::string_view key, bool value);
    void Null(std::string_view key);
    const std::string& Text() const { return out_; }

    static std::string Escape(std::string_view s);

private:
    void Item(std::string_view key);
    std::string out_;
    std::vector<bool> first_; // per open container: no item written yet
};
