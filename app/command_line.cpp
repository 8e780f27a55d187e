#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/text/shown_value.h"
#include "platform/text/utf8_repair.h"

namespace lull {

namespace {

// A whole number of pixels, digits only, within [lo, hi].
std::optional<int> ParsePixels(std::string_view text, int lo, int hi) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
  return v;
}

// A finite decimal number of seconds within [0, hi]; NaN, infinities and anything out of range fail.
std::optional<float> ParseSeconds(const std::string& text, float hi) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(text.c_str(), &end);
  if (errno == ERANGE || !end || *end || !std::isfinite(v) || v < 0 || v > hi) return std::nullopt;
  return v;
}

// The one line a refused value is reported with.
[[noreturn]] void Refuse(const std::string& line) { throw CLI::ValidationError(line); }

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Why `url` is not an address the sign-up form or the uploader may reach: http or https, a host
// (a name, an IPv4 address or a bracketed IPv6 one), an optional port, nothing a terminal, a log
// or a request line would take apart. nullopt when it is one.
std::optional<std::string> WebAddressProblem(std::string_view url) {
  if (!IsValidUtf8(url)) return "it is not valid UTF-8";
  auto startsWithNoCase = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  const size_t schemeEnd = startsWithNoCase("https://") ? 8 : startsWithNoCase("http://") ? 7 : 0;
  if (schemeEnd == 0) return "it is not an http:// or https:// address";
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return "it holds a space or a control character";
  const std::string_view rest = url.substr(schemeEnd);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // A password in the address would be echoed into logs and error lines.
  if (authority.find('@') != std::string_view::npos) return "an address with a user name or password is not taken";
  std::string_view host = authority, port;
  if (host.starts_with('[')) {
    const size_t close = host.find(']');
    if (close == std::string_view::npos || close == 1) return "its IPv6 host is not closed by ]";
    for (char c : host.substr(1, close - 1))
      if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.')) return "its IPv6 host is not one";
    port = host.substr(close + 1);
    if (!port.empty() && !port.starts_with(':')) return "its host is followed by something else than a port";
    if (!port.empty()) port.remove_prefix(1);
    host = host.substr(0, close + 1);
  } else if (const size_t colon = host.rfind(':'); colon != std::string_view::npos) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
    if (port.empty()) return "its port is empty";
  }
  if (host.empty()) return "it names no host";
  if (!host.starts_with('[')) {
    for (char c : host)
      if (!(IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || static_cast<unsigned char>(c) >= 0x80))
        return "its host holds a character no host name has";
    if (host.starts_with('.') || host.starts_with('-')) return "its host is not a host name";
  }
  if (!port.empty() && !ParsePixels(port, 1, 65535)) return "its port is not a number from 1 to 65535";
  return std::nullopt;
}

template <std::string CommandLine::*Field> void SetWebAddress(const std::string& v, CommandLine& c) {
  if (std::optional<std::string> problem = WebAddressProblem(v))
    Refuse("'" + ShownValue(v) + "' is not a web address: " + *problem);
  c.*Field = v;
}

void SetWindow(const std::string& v, CommandLine& c) {
  const size_t x = v.find_first_of("xX");
  std::optional<int> w, h;
  if (x != std::string::npos) {
    w = ParsePixels(std::string_view(v).substr(0, x), CommandLine::kMinWindow, CommandLine::kMaxWindow);
    h = ParsePixels(std::string_view(v).substr(x + 1), CommandLine::kMinWindow, CommandLine::kMaxWindow);
  }
  if (!w || !h) Refuse("--window expects WIDTHxHEIGHT from 100x100 to 16384x16384, for example 720x1280");
  c.windowWidth = *w;
  c.windowHeight = *h;
}

void SetAfter(const std::string& v, CommandLine& c) {
  const std::optional<float> after = ParseSeconds(v, CommandLine::kMaxScreenshotAfter);
  if (!after) Refuse("--after expects a number of seconds from 0 to 3600");
  c.screenshotAfter = *after;
}

// Every option of the program, in the order the usage text lists them: one declaration each,
// which both parses and documents it. `value` is what the usage text calls the option's value;
// `set` stores a non-empty value (or refuses it); options without a value are flags.
struct Declared {
  const char* names;
  const char* value;  // nullptr for a flag
  const char* help;
  void (*set)(const std::string&, CommandLine&);  // a value option's
  bool CommandLine::*flag = nullptr;              // a flag's
};

template <std::string CommandLine::*Field> void Store(const std::string& v, CommandLine& c) { c.*Field = v; }

const Declared kOptions[] = {
    {"--scene", "NAME", "start in this scene (exercise, float, rhythm)", Store<&CommandLine::scene>},
    {"--language", "NAME", "use this language instead of the desktop's (English, German, Japanese, ...)",
     Store<&CommandLine::language>},
    {"--window", "WxH", "window size in pixels, 100 to 16384 each (default 720x1280, scaled to fit the display)",
     SetWindow},
    {"--fullscreen", nullptr, "start fullscreen (F11 toggles)", nullptr, &CommandLine::fullscreen},
    {"--data-dir", "DIR", "keep settings and statistics here (default $XDG_DATA_HOME/lull)",
     Store<&CommandLine::dataDir>},
    {"--assets-dir", "DIR", "the shipped folder (default: next to the program or its share folder)",
     Store<&CommandLine::assetsDir>},
    {"--newsletter-url", "URL", "the web form the newsletter sign-up posts to, http or https (default: none)",
     SetWebAddress<&CommandLine::newsletterUrl>},
    {"--analytics-endpoint", "URL", "where usage events may be sent, http or https (default: this machine only)",
     SetWebAddress<&CommandLine::analyticsEndpoint>},
    {"--show-fps", nullptr, "show the frame-rate readout (F3 switches it)", nullptr, &CommandLine::showFps},
    {"--screenshot", "FILE.png", "render the window, save one frame as PNG after --after seconds, exit",
     Store<&CommandLine::screenshot>},
    {"--after", "SECONDS", "with --screenshot: when to take it, 0 to 3600 (default 3)", SetAfter},
    {"--script", "SCENARIO.json", "drive the input from a simulator scenario (with --screenshot)",
     Store<&CommandLine::script>},
    {"--wav", "FILE.wav", "with sim: also write the run's rendered sound (48 kHz stereo, 16-bit)",
     Store<&CommandLine::wav>},
    {"--export", "FILE", "write the practice diary to FILE (.csv or .json) and exit", Store<&CommandLine::exportFile>},
    {"--import", "FILE", "merge a JSON diary export into the statistics and exit", Store<&CommandLine::importFile>},
    {"--remind", nullptr, "post the reminder's desktop notification, unless a pause is in today's diary, and exit",
     nullptr, &CommandLine::remind},
    {"--reminder-calendar", "FILE.ics", "write the stored reminder as a calendar file and exit",
     Store<&CommandLine::reminderCalendar>},
    {"-h,--help", nullptr, "print this text and exit", nullptr, &CommandLine::help},
    {"--version", nullptr, "print the version and exit", nullptr, &CommandLine::version},
};

// The parser of the declarations above, storing into `c`.
std::unique_ptr<CLI::App> MakeParser(CommandLine& c) {
  auto app = std::make_unique<CLI::App>("lull: a touch-paced relaxation exercise.", "lull");
  app->set_help_flag();  // --help is an option like the others: the caller prints the usage text
  app->allow_extras();   // the first unknown argument is reported in the program's own words
  app->get_formatter()->column_width(30);
  for (const Declared& d : kOptions) {
    if (!d.value) {
      app->add_flag(d.names, c.*d.flag, d.help);
      continue;
    }
    const Declared* decl = &d;
    app->add_option_function<std::string>(
           d.names,
           [decl, &c](const std::string& v) {
             if (v.empty()) Refuse(std::string(decl->names) + " needs a value");
             try {
               decl->set(v, c);
             } catch (const CLI::ValidationError& e) {
               // The option's name first, as for every other refusal of a value.
               const std::string what = e.what();
               if (what.starts_with("--")) throw;
               Refuse(std::string(decl->names) + ": " + what);
             }
           },
           d.help)
        ->type_name(d.value)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);  // the last one given counts
  }
  CLI::App* sim = app->add_subcommand("sim", "sim SCENARIO.json: run a scenario headless and print its JSON report");
  sim->add_option_function<std::string>(
         "SCENARIO.json",
         [&c](const std::string& v) {
           if (v.empty()) Refuse("sim needs a value");
           c.sim = v;
         },
         "the scenario")
      ->required();
  sim->fallthrough();  // the window's options may follow the scenario
  return app;
}

}  // namespace

std::string UsageText() {
  CommandLine unused;
  return MakeParser(unused)->help();
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine c;
  std::unique_ptr<CLI::App> app = MakeParser(c);
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app->parse(reversed);
  } catch (const CLI::ValidationError& e) {
    error = e.what();
    return std::nullopt;
  } catch (const CLI::ArgumentMismatch& e) {
    // "--scene: 1 required NAME missing": the option's name comes first.
    const std::string what = e.what();
    error = what.substr(0, what.find(':')) + " needs a value";
    return std::nullopt;
  } catch (const CLI::RequiredError&) {
    error = "sim needs a value";  // the one required argument
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return std::nullopt;
  }
  if (!app->remaining().empty()) {
    error = "unknown option '" + ShownValue(app->remaining().front()) + "'";
    return std::nullopt;
  }
  // `sim` is the program's first word, not an option among the others.
  if (!c.sim.empty() && args.front() != "sim") {
    error = "unknown option 'sim'";
    return std::nullopt;
  }
  return c;
}

}  // namespace lull
