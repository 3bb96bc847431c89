// lexaro_artgen <GRAFIX folder>: draws every picture of the default data set.
// Output depends only on this program and the shipped font files, so a
// rebuild gives the same files byte for byte.
#include "data/art/Look.h"
#include "data/art/Pictures.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <GRAFIX folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const std::filesystem::path runtime = std::filesystem::temp_directory_path() / "lexaro-artgen-xdg";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        qputenv("XDG_RUNTIME_DIR", runtime.string().c_str());
    }
    QGuiApplication app(argc, argv);
    try {
        art::loadFonts();
        art::Output out{std::filesystem::path(argv[1])};
        art::drawTiles(out);
        art::drawBoard(out);
        art::drawMainControls(out);
        art::drawDialogs(out);
        art::drawStartPictures(out);
        art::drawPortraits(out);
        art::drawAnimations(out);
        std::printf("lexaro_artgen: %d pictures in %s\n", out.written(), argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lexaro_artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
