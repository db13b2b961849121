#include "platform/numbers.h"
#include "shell/application.h"
#include "shell/ko_start.h"

int main(int argc, char** argv) {
    shell::Application app(argc, argv);
    platform::useCNumbers();  // the application object took the machine's locale
    return shell::ko_start(app);
}
