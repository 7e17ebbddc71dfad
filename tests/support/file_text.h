#pragma once

#include <fstream>
#include <sstream>
#include <string>

// Whole files as bytes, for tests that write fixtures or compare what was written.
namespace test_support {

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace test_support
