#include "platform/recyclebin.h"

#include <gio/gio.h>

namespace RecycleBin {

bool RecycleFile(const std::string &path)
{
    if (path.empty())
        return false;
    // A path, not a pattern: GIO trashes exactly this item, and a link as a link.
    GFile *file = g_file_new_for_path(path.c_str());
    GError *error = nullptr;
    const bool ok = g_file_trash(file, nullptr, &error);
    if (error)
        g_error_free(error);
    g_object_unref(file);
    return ok;
}

} // namespace RecycleBin
