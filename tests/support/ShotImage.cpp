/*
 * Decodes an image file with stb_image into rows of RGB bytes.
 */
#include "tests/support/ShotImage.h"

#include <stb_image.h>

ShotImage ShotImage::read(const std::filesystem::path& file) {
    ShotImage image;
    int channels = 0;
    // The final 3 forces three channels, so alpha is dropped and grey expanded.
    unsigned char* data = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 3);
    if (!data) return image;
    image.rgb.assign(data, data + static_cast<size_t>(image.width) * image.height * 3);
    stbi_image_free(data);
    return image;
}
