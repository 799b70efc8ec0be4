#include "front/window/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstdint>
#include <vector>

namespace front {

void Screenshot::write(const std::filesystem::path& file, int drawableWidth, int drawableHeight) {
    const int w = drawableWidth, h = drawableHeight;
    const size_t row = static_cast<size_t>(w) * 3;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom-up; the file's run top-down. stb writes the rows in reverse for us.
    stbi_flip_vertically_on_write(1);
    const auto name = file.string();
    if (stbi_write_png(name.c_str(), w, h, 3, pixels.data(), static_cast<int>(row)) == 0)
        throw ScreenshotError("cannot write the screenshot " + name);
}

} // namespace front
