// smithyard-icon-crop: cuts the game's icon out of a screenshot the game drew of its own shop, scales it
// down to each icon size and rounds its corners. Only packaging/make-icons.sh runs it; the icons it writes
// are committed, so a build needs no display.
//
//   smithyard-icon-crop SHOT.png LEFT TOP SIDE OUT_DIR SIZE...
//
// LEFT, TOP and SIDE are in the screenshot's pixels; OUT_DIR/SIZExSIZE/smithyard.png is written per SIZE.
#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

// The square at (left, top), four channels, opaque.
Image crop(const unsigned char* rgb, int shotWidth, int left, int top, int side) {
    Image out{side, side, std::vector<unsigned char>(static_cast<size_t>(side) * side * 4)};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const unsigned char* from = rgb + (static_cast<size_t>(top + y) * shotWidth + left + x) * 3;
            unsigned char* to = &out.rgba[(static_cast<size_t>(y) * side + x) * 4];
            to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = 255;
        }
    return out;
}

// Corners rounded to a sixth of the side, with a one-pixel soft edge so small sizes do not look jagged.
void roundCorners(Image& image) {
    const double n = image.width, radius = n / 6.0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const double cx = std::clamp(x + 0.5, radius, n - radius);
            const double cy = std::clamp(y + 0.5, radius, n - radius);
            const double outside = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius;
            const double cover = std::clamp(0.5 - outside, 0.0, 1.0);
            unsigned char& alpha = image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
            alpha = static_cast<unsigned char>(std::lround(alpha * cover));
        }
}

Image scaled(const Image& from, int side) {
    Image out{side, side, std::vector<unsigned char>(static_cast<size_t>(side) * side * 4)};
    stbir_resize_uint8_srgb(from.rgba.data(), from.width, from.height, 0, out.rgba.data(), side, side, 0, 4,
                            3, 0);
    return out;
}

int usage() {
    std::fprintf(stderr, "usage: smithyard-icon-crop SHOT.png LEFT TOP SIDE OUT_DIR SIZE...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 7) return usage();
    int width = 0, height = 0, channels = 0;
    unsigned char* shot = stbi_load(argv[1], &width, &height, &channels, 3);
    if (!shot) {
        std::fprintf(stderr, "smithyard-icon-crop: %s does not read: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    const int left = std::atoi(argv[2]), top = std::atoi(argv[3]), side = std::atoi(argv[4]);
    if (side < 16 || left < 0 || top < 0 || left + side > width || top + side > height) {
        std::fprintf(stderr, "smithyard-icon-crop: the square %d,%d side %d is not inside the %dx%d shot\n",
                     left, top, side, width, height);
        return 2;
    }
    const Image square = crop(shot, width, left, top, side);
    stbi_image_free(shot);
    for (int i = 6; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > side) return usage();
        Image icon = scaled(square, size);
        roundCorners(icon);
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const auto dir = std::filesystem::path(argv[5]) / name;
        std::filesystem::create_directories(dir);
        const auto file = (dir / "smithyard.png").string();
        if (stbi_write_png(file.c_str(), size, size, 4, icon.rgba.data(), size * 4) == 0) {
            std::fprintf(stderr, "smithyard-icon-crop: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
