// The game's files include each other without a circle. A module is a header
// with its source file; an include of "game/..." from either is an arrow to
// the included module; no circle may appear.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Graph = std::map<std::string, std::set<std::string>>;

std::string ModuleOf(const std::string& path) {
  return path.substr(0, path.find_last_of('.'));
}

// The arrows between the modules below `folder` (relative to the source root).
Graph ReadIncludeGraph(const fs::path& root, const std::string& folder) {
  Graph graph;
  const std::regex include_line(R"(^\s*#\s*include\s+"([^"]+)\")");
  for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string module =
        ModuleOf(fs::relative(entry.path(), root).generic_string());
    std::set<std::string>& arrows = graph[module];
    std::ifstream in(entry.path());
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
      if (!std::regex_search(line, match, include_line)) continue;
      const std::string target = ModuleOf(match[1].str());
      if (target.rfind(folder + "/", 0) == 0 && target != module) arrows.insert(target);
    }
  }
  return graph;
}

// The strongly connected parts of more than one module, each sorted.
std::vector<std::set<std::string>> Circles(const Graph& graph) {
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> on_stack;
  std::vector<std::set<std::string>> circles;
  int next = 0;
  auto visit = [&](auto&& self, const std::string& v) -> void {
    index[v] = low[v] = next++;
    stack.push_back(v);
    on_stack.insert(v);
    auto it = graph.find(v);
    if (it != graph.end()) {
      for (const std::string& w : it->second) {
        if (!index.count(w)) {
          self(self, w);
          low[v] = std::min(low[v], low[w]);
        } else if (on_stack.count(w)) {
          low[v] = std::min(low[v], index[w]);
        }
      }
    }
    if (low[v] != index[v]) return;
    std::set<std::string> part;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      on_stack.erase(w);
      part.insert(w);
    } while (w != v);
    if (part.size() > 1) circles.push_back(part);
  };
  for (const auto& [v, arrows] : graph)
    if (!index.count(v)) visit(visit, v);
  return circles;
}

std::string Describe(const std::set<std::string>& circle) {
  std::string text;
  for (const std::string& m : circle) text += " " + m;
  return text;
}

TEST(IncludeGraphTest, CirclesFindsAKnotAndIgnoresAChain) {
  const Graph graph = {
      {"a", {"b"}}, {"b", {"c"}}, {"c", {"a", "d"}}, {"d", {}}, {"e", {"d"}}};
  const auto circles = Circles(graph);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0], (std::set<std::string>{"a", "b", "c"}));
}

TEST(IncludeGraphTest, GameHasNoCircle) {
  const Graph graph = ReadIncludeGraph(TOLMARIC_SOURCE_DIR, "game");
  ASSERT_GT(graph.size(), 20u) << "the game's sources were not found";
  for (const auto& circle : Circles(graph))
    ADD_FAILURE() << "modules including each other in a circle:" << Describe(circle);
}

// The gameplay library in floors, lowest first: the shared records and the
// level's pictures; the things on the field; the rules that move and change
// them; the per-frame update and the drawing on top. A module includes only
// modules of its own floor or below, and every module has its floor here.
TEST(IncludeGraphTest, GameplayIncludesPointDown) {
  enum Floor { Records, Field, Rules, Top };
  const std::map<std::string, Floor> floors = {
      {"asset_files", Records},
      {"assets", Records},
      {"ball_grid", Records},
      {"data_file", Records},
      {"effects", Records},
      {"game_state", Records},
      {"level_file", Records},
      {"input_edges", Records},
      {"level_sprites", Records},
      {"object_file", Records},
      {"object_kinds", Records},
      {"text_keys", Records},
      {"ball_and_bat", Field},
      {"capsules", Field},
      {"flying_object", Field},
      {"level_objects", Field},
      {"lizards", Field},
      {"object_templates", Field},
      {"paused_balls", Field},
      {"plasma_shot", Field},
      {"ball_contacts", Rules},
      {"behaviours", Rules},
      {"bosses", Rules},
      {"capsule_effects", Rules},
      {"collision", Rules},
      {"event_starts", Rules},
      {"events", Rules},
      {"object_destruction", Rules},
      {"power_ups", Rules},
      {"weapons", Rules},
      {"field_drawing", Top},
      {"hud", Top},
      {"levels", Top},
      {"play_field", Top},
  };
  auto floor_of = [&](const std::string& module) {
    auto it = floors.find(module.substr(std::string("game/play/").size()));
    return it == floors.end() ? -1 : static_cast<int>(it->second);
  };
  const Graph graph = ReadIncludeGraph(TOLMARIC_SOURCE_DIR, "game/play");
  ASSERT_GT(graph.size(), 20u) << "the gameplay sources were not found";
  for (const auto& [module, arrows] : graph) {
    const int from = floor_of(module);
    EXPECT_GE(from, 0) << module << " has no floor: place it in this table";
    for (const std::string& target : arrows) {
      const int to = floor_of(target);
      if (from >= 0 && to >= 0) {
        EXPECT_LE(to, from) << module << " includes " << target << ", a floor above it";
      }
    }
  }
}

}  // namespace
