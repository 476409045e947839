// The writer and checker of the kill test (killtest). Usage:
//   store_writer init  STORE FILE KEYS   writes every key once
//   store_writer write STORE FILE KEYS   rewrites the keys in turn, with new values, until killed
//   store_writer check STORE FILE KEYS   exit 0 when FILE reads and holds every key, else 1 and why
// STORE names an entry of Stores below; another store (the diary's, later) is one more entry.

#include "config/configstore.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

namespace {

struct Store {
    const char *name;
    // Writes key number key (0 to keys - 1) with a value that depends on round.
    std::function<void(const std::string &file, int key, long round)> write;
    // The value of key number key, or empty when it is missing or the file does not read.
    std::function<std::string(const std::string &file, int key)> read;
};

// The configuration file: plain keys and enciphered ones, as the program writes both.
const Store Stores[] = {
    {"config",
     [](const std::string &file, int key, long round) {
         const ConfigStore store(file);
         const std::string value = "值" + std::to_string(round) + std::string(static_cast<size_t>(key % 7) * 9, 'x');
         if (key % 2)
             store.WriteAttribute("属性" + std::to_string(key), value);
         else
             store.WriteSetting("设置" + std::to_string(key), value);
     },
     [](const std::string &file, int key) {
         const ConfigStore store(file);
         return key % 2 ? store.ReadAttribute("属性" + std::to_string(key))
                        : store.ReadSetting("设置" + std::to_string(key));
     }},
};

const Store *find(std::string_view name)
{
    for (const Store &store : Stores)
        if (name == store.name)
            return &store;
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: store_writer init|write|check STORE FILE KEYS\n");
        return 2;
    }
    const std::string_view mode = argv[1];
    const Store *store = find(argv[2]);
    const std::string file = argv[3];
    const int keys = std::atoi(argv[4]);
    if (!store || keys < 1) {
        std::fprintf(stderr, "store_writer: unknown store or bad key count\n");
        return 2;
    }
    if (mode == "init") {
        for (int key = 0; key < keys; ++key)
            store->write(file, key, 0);
        return 0;
    }
    if (mode == "write") {
        for (long round = 1;; ++round)
            for (int key = 0; key < keys; ++key)
                store->write(file, key, round);
    }
    if (mode == "check") {
        for (int key = 0; key < keys; ++key) {
            const std::string value = store->read(file, key);
            if (value.rfind("值", 0) != 0) {
                std::printf("key %d: \"%s\"\n", key, value.c_str());
                return 1;
            }
        }
        return 0;
    }
    std::fprintf(stderr, "store_writer: unknown mode\n");
    return 2;
}
