// checkassets: verifies the built-in pictures and sounds under an assets folder, or, with --regenerated,
// that a fresh run of the generator reproduces them. Prints one line per problem and exits with 1 if there
// is any, 0 otherwise.

#include "assetcheck.h"
#include "regenerated.h"

#include <QCoreApplication>
#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool regenerated = argc == 4 && std::string(argv[1]) == "--regenerated";
    if (argc != 2 && !regenerated) {
        std::fprintf(stderr, "usage: checkassets <assets-folder>\n"
                             "       checkassets --regenerated <generated-folder> <assets-folder>\n");
        return 2;
    }
    const std::vector<std::string> errors =
        regenerated ? assetcheck::compareRegenerated(argv[3], argv[2])
                    : assetcheck::checkAssetFolder(std::filesystem::path(argv[1]));
    for (const std::string &e : errors)
        std::printf("%s\n", e.c_str());
    if (errors.empty())
        std::printf("all assets under %s are in order\n", argv[argc - 1]);
    return errors.empty() ? 0 : 1;
}
