// imagedata <images folder> <output .cpp>: embeds every *.png of the folder, in name
// order, as a byte array with its file name.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: imagedata <images folder> <output .cpp>\n");
        return 2;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(argv[1]))
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    std::string out;
    out += "// Written by tools/imagedata from resources/images/; do not edit.\n";
    out += "#include \"resources/images_data.h\"\n\n#include <array>\n\nnamespace {\n\n// clang-format off\n";
    for (size_t i = 0; i < files.size(); ++i) {
        std::ifstream in(files[i], std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        if (!in.eof() && in.fail()) {
            std::fprintf(stderr, "imagedata: cannot read %s\n", files[i].c_str());
            return 1;
        }
        out += "constexpr uint8_t kImage" + std::to_string(i) + "[] = {";
        for (size_t b = 0; b < bytes.size(); ++b) {
            out += (b % 16 == 0) ? "\n    " : " ";
            out += std::to_string(bytes[b]) + ",";
        }
        out += "\n};\n\n";
    }
    out += "constexpr std::array<EmbeddedImage, " + std::to_string(files.size()) + "> kImages = {{\n";
    for (size_t i = 0; i < files.size(); ++i)
        out += "    {\"" + files[i].filename().string() + "\", kImage" + std::to_string(i) + "},\n";
    out += "}};\n// clang-format on\n\n} // namespace\n\n";
    out += "std::span<const EmbeddedImage> EmbeddedImages()\n{\n    return kImages;\n}\n\n";
    out += "std::span<const uint8_t> FindEmbeddedImage(std::string_view fileNamePrefix)\n{\n";
    out += "    for (const EmbeddedImage& image : kImages)\n";
    out += "        if (std::string_view(image.fileName).starts_with(fileNamePrefix))\n";
    out += "            return image.data;\n";
    out += "    return {};\n}\n";

    std::ofstream result(argv[2], std::ios::binary | std::ios::trunc);
    result << out;
    result.close();
    if (!result) {
        std::fprintf(stderr, "imagedata: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
