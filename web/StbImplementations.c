// The code of the stb header the front end uses (screenshots as PNG). Natively Debian's libstb supplies
// it; the browser build compiles it here, once.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
