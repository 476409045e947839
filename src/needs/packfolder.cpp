#include "needs/packfolder.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Entry {
    enum class Kind { Folder, File, Link } kind;
    fs::path path;       // on disk
    std::string name;    // in the archive, relative, '/'-separated
    std::string linkText; // a link's target; libzip reads it at zip_close, so it lives in the list
};

// Every item under folder, sorted by name so the archive's order does not depend on the directory.
bool ListEntries(const fs::path &folder, std::vector<Entry> &entries)
{
    std::error_code error;
    fs::recursive_directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        if (error)
            return false;
        Entry entry{Entry::Kind::File, it->path(), it->path().lexically_relative(folder).generic_string(), {}};
        if (fs::is_symlink(status)) {
            entry.kind = Entry::Kind::Link;
            entry.linkText = fs::read_symlink(it->path(), error).string();
            if (error)
                return false;
        } else if (fs::is_directory(status)) {
            entry.kind = Entry::Kind::Folder;
        } else if (!fs::is_regular_file(status)) {
            return false;
        }
        entries.push_back(std::move(entry));
    }
    if (error)
        return false;
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.name < b.name; });
    return true;
}

// Adds one item under its name: UTF-8 when the name is valid UTF-8 (libzip refuses it otherwise), else
// its bytes as they are. Returns the entry's index, or -1.
template <typename Add>
zip_int64_t AddNamed(const std::string &name, Add add)
{
    const zip_int64_t index = add(name.c_str(), ZIP_FL_ENC_UTF_8);
    return index >= 0 ? index : add(name.c_str(), ZIP_FL_ENC_CP437);
}

bool AddEntry(zip_t *zip, const Entry &entry)
{
    if (entry.kind == Entry::Kind::Folder)
        return AddNamed(entry.name, [zip](const char *name, zip_flags_t flags) { return zip_dir_add(zip, name, flags); }) >= 0;

    zip_source_t *source = entry.kind == Entry::Kind::Link
                               ? zip_source_buffer(zip, entry.linkText.data(), entry.linkText.size(), 0)
                               : zip_source_file(zip, entry.path.c_str(), 0, -1);
    if (!source)
        return false;
    const zip_int64_t index = AddNamed(entry.name, [zip, source](const char *name, zip_flags_t flags) {
        return zip_file_add(zip, name, source, flags);
    });
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (entry.kind == Entry::Kind::Link) {
        return zip_set_file_compression(zip, at, ZIP_CM_STORE, 0) == 0 &&
               zip_file_set_external_attributes(zip, at, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16) == 0;
    }
    return zip_set_file_compression(zip, at, ZIP_CM_DEFLATE, 0) == 0;
}

} // namespace

bool LiesWithin(const std::string &item, const std::string &folder)
{
    const fs::path a = fs::path(item).lexically_normal(), b = fs::path(folder).lexically_normal();
    auto at = a.begin();
    for (const fs::path &part : b) {
        if (part.empty()) // the trailing separator of "/x/y/"
            break;
        if (at == a.end() || *at != part)
            return false;
        ++at;
    }
    return true;
}

bool PackFolder(const std::string &folder, const std::string &archivePath)
{
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error)) || LiesWithin(archivePath, folder))
        return false;
    std::vector<Entry> entries;
    if (!ListEntries(folder, entries) || entries.empty())
        return false;

    int openError = 0;
    zip_t *zip = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_EXCL, &openError);
    if (!zip)
        return false;
    const bool added = std::all_of(entries.begin(), entries.end(), [zip](const Entry &e) { return AddEntry(zip, e); });
    // libzip writes a temporary file beside the archive and renames it only when everything was read,
    // so a failure leaves no archive behind.
    if (!added || zip_close(zip) != 0) {
        zip_discard(zip);
        return false;
    }
    return fs::is_regular_file(archivePath, error);
}
