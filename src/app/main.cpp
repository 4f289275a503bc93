#include <cstdio>

#include "platform/core/Application.h"

int main() {
    platform::Application app;
    app.RunFrame();
    std::printf("%s\n", platform::Application::version().c_str());
    return 0;
}
