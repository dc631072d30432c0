// Resource files: names resolve against the program's folder; loads look into
// the registered zip archives (newest first) and then on disk, where a name
// that is not found as written is looked up again without regard to case.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/engine_impl.h"
#include "platform/failure.h"
#include "platform/text_case.h"
#include "platform/zip_archive.h"

namespace {

bool IsAbsoluteName(const char* name) {
  return name[0] == '/' || name[0] == '\\' || (name[0] != '\0' && name[1] == ':');
}

// The form in which archive entry names and requested names are compared.
std::string ArchiveKey(std::string name) {
  for (char& c : name)
    if (c == '/') c = '\\';
  return platform::UpperAscii(std::move(name));
}

// The full path of name, or false when it would not fit the path buffers.
bool MakeFullPath(EngineImpl& engine, const char* name, std::string* out) {
  if (engine.res.app_path[0] == '\0') {
    std::string folder = platform::ProgramFolder();
    if (folder.size() < sizeof(engine.res.app_path))
      std::memcpy(engine.res.app_path, folder.c_str(), folder.size() + 1);
  }
  std::string path;
  if (!name) {
    path = engine.res.app_path;
  } else if (IsAbsoluteName(name)) {
    path = name;
  } else {
    path = std::string(engine.res.app_path) + name;
  }
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.size() > kMaxPathLength) return false;
  *out = std::move(path);
  return true;
}

void* LoadFailed(EngineImpl& engine, const char* name) {
  char message[256];
  std::snprintf(message, sizeof(message), "Can't load resource: %s", name ? name : "");
  engine.PostError(message);
  return nullptr;
}

void* AllocateBuffer(uint64_t size) {
  return std::malloc(size > 0 ? static_cast<size_t>(size) : 1);
}

// Looks for key in one archive. Returns true when the archive holds the entry;
// then *buffer is the loaded entry or null when loading it failed.
bool LoadFromArchive(const ResourceArchive& archive, const std::string& key,
                     void** buffer, uint32_t* size) {
  std::string real_path;
  if (!platform::ResolvePath(archive.open_path, &real_path)) return false;
  platform::ZipArchive zip;
  if (!zip.Open(real_path)) return false;
  std::string entry_name;
  for (bool more = zip.First(); more; more = zip.Next()) {
    if (!zip.EntryName(&entry_name) || ArchiveKey(entry_name) != key) continue;
    *buffer = nullptr;
    if (!zip.OpenEntry(archive.password)) return true;
    void* data = AllocateBuffer(zip.EntrySize());
    if (!data) return true;
    if (!zip.ReadEntry(data)) {
      std::free(data);
      return true;
    }
    *size = zip.EntrySize();
    *buffer = data;
    return true;
  }
  return false;
}

}  // namespace

void* EngineImpl::Resource_Load(const char* name, uint32_t* size) {
  platform::ClearFailureReason();
  std::string full_path;
  if (!name || !MakeFullPath(*this, name, &full_path)) return LoadFailed(*this, name);

  if (!IsAbsoluteName(name)) {
    std::string key = ArchiveKey(name);
    for (const ResourceArchive& archive : res.archives) {
      void* buffer = nullptr;
      uint32_t loaded = 0;
      if (!LoadFromArchive(archive, key, &buffer, &loaded)) continue;
      if (!buffer) return LoadFailed(*this, name);
      if (size) *size = loaded;
      return buffer;
    }
  }

  std::string real_path;
  platform::InputFile file;
  if (!platform::ResolvePath(full_path, &real_path)) {
    platform::SetFailureReason(full_path + ": No such file or directory");
    return LoadFailed(*this, name);
  }
  if (!file.Open(real_path)) return LoadFailed(*this, name);
  if (file.Size() > UINT32_MAX) {
    platform::SetFailureReason(real_path + " is larger than 4 GB");
    return LoadFailed(*this, name);
  }
  void* buffer = AllocateBuffer(file.Size());
  if (!buffer) {
    platform::SetFailureReason("not enough memory for " + real_path);
    return LoadFailed(*this, name);
  }
  if (!file.ReadAll(buffer, file.Size())) {
    std::free(buffer);
    return LoadFailed(*this, name);
  }
  if (size) *size = static_cast<uint32_t>(file.Size());
  return buffer;
}

void EngineImpl::Resource_Free(void* buffer) { std::free(buffer); }

bool EngineImpl::Resource_AddArchive(const char* filename, const char* password) {
  std::string full_path;
  if (!filename || !MakeFullPath(*this, filename, &full_path)) return false;
  std::string pass = password ? password : "";
  if (pass.size() > kMaxPasswordLength) return false;
  std::string upper = platform::UpperAscii(full_path);
  for (const ResourceArchive& archive : res.archives)
    if (archive.path == upper) return false;
  std::string real_path;
  platform::ZipArchive zip;
  if (!platform::ResolvePath(full_path, &real_path) || !zip.Open(real_path)) return false;
  zip.Close();
  res.archives.insert(res.archives.begin(), ResourceArchive{upper, full_path, pass});
  return true;
}

void EngineImpl::Resource_RemoveArchive(const char* filename) {
  std::string full_path;
  if (!filename || !MakeFullPath(*this, filename, &full_path)) return;
  std::string upper = platform::UpperAscii(full_path);
  for (auto it = res.archives.begin(); it != res.archives.end(); ++it) {
    if (it->path == upper) {
      res.archives.erase(it);
      return;
    }
  }
}

void EngineImpl::Resource_RemoveAllArchives() { res.archives.clear(); }

const char* EngineImpl::Resource_FullPath(const char* name) {
  std::string full_path;
  // A path too long for the buffer becomes "", which names no file at all.
  if (!MakeFullPath(*this, name, &full_path)) full_path.clear();
  std::memcpy(res.path_result, full_path.c_str(), full_path.size() + 1);
  return res.path_result;
}

namespace {

// Takes matches of the running search until one of the wanted kind.
const char* NextMatch(ResourceState& res, bool folders) {
  platform::FoundEntry entry;
  while (res.search.Next(&entry)) {
    if (entry.is_folder != folders) continue;
    res.found_name = entry.name;
    return res.found_name.c_str();
  }
  res.search.Close();
  return nullptr;
}

const char* FindEntry(EngineImpl& engine, const char* wildcard, bool folders) {
  if (wildcard) {
    engine.res.search.Close();
    std::string pattern;
    if (!MakeFullPath(engine, wildcard, &pattern) || !engine.res.search.Start(pattern))
      return nullptr;
  } else if (!engine.res.search.Running()) {
    return nullptr;
  }
  return NextMatch(engine.res, folders);
}

}  // namespace

const char* EngineImpl::Resource_FindFile(const char* wildcard) {
  return FindEntry(*this, wildcard, false);
}

const char* EngineImpl::Resource_FindFolder(const char* wildcard) {
  return FindEntry(*this, wildcard, true);
}
