// The PNG writer's code for the web build (the desktop build links Debian's libstb instead).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
