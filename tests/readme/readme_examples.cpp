// Runs every example of README.md against the build and compares what it
// prints with what the README shows.
//
// An example is a paragraph of an indented block whose first line starts
// with "$ ": each "$ " line is a command, the lines after it its output. In
// a command's lines, those starting with "> " are what the user types: they
// are fed to the command's standard input, and the others are its output.
// A line "..." in the output stands for any number of lines.
//
// Each example runs in a scratch folder holding a copy of the build's DATA
// as DATA and as tmp/DATA (the README's /tmp/DATA), a copy of the shipped
// data/ as data, and the build's programs both on PATH and as
// build/default/tools/; ONDRI_DATA names the scratch DATA. A comment
// "<!-- example-setup: SHELL -->" before a block is run in that folder
// first, with README_BLOCK naming a file that holds the last indented
// lines before the example that are no example (the record or file the
// prose describes). "<!-- example-continues -->" runs the example in the
// folder of the one before instead of a fresh one.
//
// usage: readme_examples README.md TOOLS_DIR DATA_DIR SCRATCH_DIR

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Line {
  int number = 0;  // 1-based line of README.md
  std::string text;
};

struct Command {
  Line command;  // without the "$ "
  std::vector<std::string> input;
  std::vector<Line> output;
};

struct Example {
  std::vector<Command> commands;
  std::string setup;
  std::string block;  // the non-example lines before it, unindented
  bool continues = false;
};

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool is_indented(std::string_view text) { return starts_with(text, "    "); }

bool is_blank(std::string_view text) {
  return text.find_first_not_of(" \t\r") == std::string_view::npos;
}

std::vector<std::string> read_lines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

Example parse_example(const std::vector<Line>& paragraph) {
  Example example;
  for (const Line& line : paragraph) {
    if (starts_with(line.text, "$ ")) {
      example.commands.push_back({{line.number, line.text.substr(2)}, {}, {}});
    } else if (starts_with(line.text, "> ")) {
      example.commands.back().input.push_back(line.text.substr(2));
    } else {
      example.commands.back().output.push_back(line);
    }
  }
  return example;
}

// Splits the README into examples, with the comments and prose blocks that
// belong to each.
std::vector<Example> parse_readme(const std::vector<std::string>& lines) {
  std::vector<Example> examples;
  std::string setup;
  bool continues = false;
  std::string block;
  std::vector<Line> paragraph;
  bool region_start = false;  // the paragraph opens an indented block
  auto end_paragraph = [&] {
    if (paragraph.empty()) return;
    if (starts_with(paragraph.front().text, "$ ")) {
      Example example = parse_example(paragraph);
      example.setup = std::exchange(setup, {});
      example.continues = std::exchange(continues, false);
      example.block = std::exchange(block, {});
      examples.push_back(std::move(example));
    } else {
      if (region_start) block.clear();
      for (const Line& line : paragraph) block += line.text + '\n';
    }
    paragraph.clear();
    region_start = false;
  };
  bool in_code = false;  // within an indented block
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& text = lines[i];
    if (is_indented(text)) {
      if (!in_code) region_start = true;
      in_code = true;
      paragraph.push_back({static_cast<int>(i + 1), text.substr(4)});
      continue;
    }
    end_paragraph();
    if (is_blank(text)) {
      // A blank line inside an indented block keeps the block going.
      if (in_code && !block.empty()) block += '\n';
      continue;
    }
    in_code = false;
    if (starts_with(text, "<!-- example-continues -->")) {
      continues = true;
    } else if (starts_with(text, "<!-- example-setup:")) {
      std::string comment = text.substr(19);
      while (comment.find("-->") == std::string::npos && i + 1 < lines.size())
        comment += '\n' + lines[++i];
      setup += comment.substr(0, comment.find("-->")) + '\n';
    }
  }
  end_paragraph();
  for (Example& example : examples) {
    while (example.block.size() > 1 && example.block.ends_with("\n\n"))
      example.block.pop_back();
  }
  return examples;
}

// "/tmp/DATA" in the README is the scratch folder's tmp/DATA.
std::string map_paths(std::string text) {
  for (std::size_t at = 0;
       (at = text.find("/tmp/DATA", at)) != std::string::npos;) {
    text.replace(at, 1, "");
    at += 8;
  }
  return text;
}

std::string quote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

void write_file(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs SCRIPT with sh in FOLDER, input from INPUT, and returns standard
// output and standard error together.
std::string run(const fs::path& folder, std::string_view script,
                const fs::path& input, int& status) {
  write_file(folder / ".script", script);
  const fs::path out = folder / ".output";
  const std::string command = "cd " + quote(folder.string()) +
                              " && sh ./.script < " + quote(input.string()) +
                              " > " + quote(out.string()) + " 2>&1";
  status = std::system(command.c_str());
  std::string output = read_file(out);
  fs::remove(folder / ".script");
  fs::remove(out);
  return output;
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Whether ACTUAL from line J matches EXPECTED from line I, "..." taking any
// number of lines. FURTHEST records the last expected line reached, for the
// report.
bool matches(const std::vector<Line>& expected, std::size_t i,
             const std::vector<std::string>& actual, std::size_t j,
             std::size_t& furthest) {
  for (;; ++i, ++j) {
    furthest = std::max(furthest, i);
    if (i == expected.size()) return j == actual.size();
    if (expected[i].text == "...") {
      for (std::size_t k = j; k <= actual.size(); ++k)
        if (matches(expected, i + 1, actual, k, furthest)) return true;
      return false;
    }
    if (j == actual.size() || expected[i].text != actual[j]) return false;
  }
}

void make_scratch(const fs::path& folder, const fs::path& tools,
                  const fs::path& data) {
  fs::remove_all(folder);
  fs::create_directories(folder / "bin");
  fs::create_directories(folder / "build/default/tools");
  fs::create_directories(folder / "tmp");
  fs::create_directories(folder / "home");
  for (const char* program :
       {"ondri-chat", "ondri-check", "ondri-compile", "ondri-data-sync"}) {
    if (!fs::exists(tools / program)) continue;
    fs::create_symlink(tools / program, folder / "bin" / program);
    fs::create_symlink(tools / program,
                       folder / "build/default/tools" / program);
  }
  const auto recursive = fs::copy_options::recursive;
  fs::copy(tools / "DATA", folder / "DATA", recursive);
  fs::copy(tools / "DATA", folder / "tmp/DATA", recursive);
  fs::copy(data, folder / "data", recursive);
}

// The shell lines that give a script the scratch folder's environment.
std::string environment(const fs::path& folder) {
  const std::string at = quote(folder.string());
  return "export PATH=" + at + "/bin:\"$PATH\"\n" + "export ONDRI_DATA=" + at +
         "/DATA\n" + "export HOME=" + at + "/home\n" +
         "export XDG_DATA_HOME=" + at + "/home/.local/share\n" +
         "export XDG_CONFIG_HOME=" + at + "/home/.config\n" +
         "export README_BLOCK=" + at + "/.readme-block\n";
}

// Runs one example in FOLDER and returns the report of what differs, empty
// when it all matches.
std::string run_example(const Example& example, const fs::path& folder,
                        const std::string& readme) {
  std::ostringstream report;
  write_file(folder / ".readme-block", example.block);
  write_file(folder / ".no-input", "");
  const std::string env = environment(folder);
  int status = 0;
  if (!example.setup.empty()) {
    const std::string output =
        run(folder, env + "set -e\n" + map_paths(example.setup),
            folder / ".no-input", status);
    if (status != 0) {
      report << readme << ":" << example.commands.front().command.number
             << ": the example's setup failed:\n"
             << output;
      return report.str();
    }
  }
  for (const Command& command : example.commands) {
    std::string input;
    for (const std::string& line : command.input) input += line + '\n';
    write_file(folder / ".input", input);
    const std::string output =
        run(folder, env + map_paths(command.command.text), folder / ".input",
            status);
    const std::vector<std::string> actual = split_lines(output);
    std::size_t furthest = 0;
    if (matches(command.output, 0, actual, 0, furthest)) continue;
    const bool within = furthest < command.output.size();
    report << readme << ":"
           << (within ? command.output[furthest].number
                      : command.command.number)
           << ": the output of `" << command.command.text << "` (line "
           << command.command.number << ") differs from the README";
    if (within)
      report << " from this line on:\n  README: "
             << command.output[furthest].text << "\n";
    else
      report << ": it prints more lines\n";
    report << "--- README shows\n";
    for (const Line& shown : command.output) report << shown.text << "\n";
    report << "--- the build prints\n" << output << "---\n";
  }
  return report.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr
        << "usage: readme_examples README.md TOOLS_DIR DATA_DIR SCRATCH_DIR\n";
    return 2;
  }
  const std::string readme = argv[1];
  const fs::path tools = fs::absolute(argv[2]);
  const fs::path data = fs::absolute(argv[3]);
  const fs::path scratch_root = fs::absolute(argv[4]);
  const std::vector<Example> examples = parse_readme(read_lines(readme));
  if (examples.empty()) {
    std::cerr << readme << ": no examples found\n";
    return 1;
  }

  // An example and those that continue in its folder run in order, on a
  // thread of their own; the reports come out in README order.
  std::vector<std::vector<std::size_t>> chains;
  for (std::size_t n = 0; n < examples.size(); ++n) {
    if (!examples[n].continues || chains.empty()) chains.emplace_back();
    chains.back().push_back(n);
  }
  std::vector<std::string> reports(examples.size());
  std::vector<std::thread> threads;
  for (const std::vector<std::size_t>& chain : chains) {
    threads.emplace_back([&, chain] {
      const fs::path folder =
          scratch_root /
          ("example-" +
           std::to_string(
               examples[chain.front()].commands.front().command.number));
      make_scratch(folder, tools, data);
      for (std::size_t n : chain)
        reports[n] = run_example(examples[n], folder, readme);
    });
  }
  for (std::thread& thread : threads) thread.join();

  int failures = 0;
  for (const std::string& report : reports) {
    if (report.empty()) continue;
    ++failures;
    std::cerr << report;
  }
  if (failures == 0) fs::remove_all(scratch_root);
  std::cout << examples.size() << " README examples run, " << failures
            << " differ\n";
  return failures == 0 ? 0 : 1;
}
