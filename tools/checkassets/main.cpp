// checkassets: verifies the built-in pictures and sounds under an assets folder.
// Prints one line per problem and exits with 1 if there is any, 0 otherwise.

#include "assetcheck.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: checkassets <assets-folder>\n");
        return 2;
    }
    const std::vector<std::string> errors = assetcheck::checkAssetFolder(std::filesystem::path(argv[1]));
    for (const std::string &e : errors)
        std::printf("%s\n", e.c_str());
    if (errors.empty())
        std::printf("all assets under %s are in order\n", argv[1]);
    return errors.empty() ? 0 : 1;
}
