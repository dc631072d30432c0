// Resource, file-search and ini fields of the engine.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/ini_file.h"

// One registered zip archive.
struct ResourceArchive {
  std::string path;       // full path, upper-cased: what names are compared with
  std::string open_path;  // full path as given, for opening the file
  std::string password;   // at most 63 characters, "" for none
};

constexpr size_t kMaxPathLength = 255;     // longer full paths are refused, never cut
constexpr size_t kMaxPasswordLength = 63;  // longer passwords are refused

struct ResourceState {
  char app_path[260] = "";     // program folder with a trailing '/', found on first use
  char path_result[256] = "";  // the shared result of Resource_FullPath
  std::vector<ResourceArchive> archives;  // newest first
  platform::FileSearch search;
  std::string found_name;  // the name Resource_FindFile/FindFolder returned
};

struct IniState {
  char file[260] = "";    // full path; empty: no ini file
  char result[256] = "";  // the shared result of Ini_ReadString
  int group_depth = 0;    // open Ini_BeginGroup calls
  // While a group is open: each file written so far, with its writes.
  std::vector<platform::IniEdit> held;
};
