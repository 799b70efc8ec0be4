#pragma once
// ShotImage: a screenshot the window wrote, read back as RGB pixels so that tests can look at regions of it.
#include <array>
#include <filesystem>
#include <utility>
#include <vector>

struct ShotImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // An empty image when the file does not read as a PNG.
    static ShotImage read(const std::filesystem::path& file);

    std::array<int, 3> at(std::pair<int, int> p) const { return at(p.first, p.second); }
    std::array<int, 3> at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};
