#include "platform/headless/engine_report.h"

#include <cstdio>

#include "platform/headless/scenario_runner.h"
#include "platform/scene/inspector.h"
#include "platform/services/diary_file.h"
#include "platform/services/diary_summary.h"
#include "platform/text/utf8_repair.h"

namespace lull {

using nlohmann::json;

namespace {

json StoreToJson(const SettingsStore& s) {
  json out = json::object();
  for (auto& [k, v] : s.values()) {
    if (auto* i = std::get_if<int>(&v)) out[k] = json::array({"int", *i});
    else if (auto* f = std::get_if<float>(&v))
      out[k] = json::array({"float", ReportFloat(*f)});
    else
      out[k] = json::array({"string", std::get<std::string>(v)});
  }
  return out;
}

json DiaryRow(const DiaryEntry& e, const Time& time) {
  const LocalDate d = LocalDateOf(e.startMs, time);
  char local[32];
  std::snprintf(local, sizeof local, "%04d-%02d-%02d %02d:%02d", d.year, d.month, d.day, d.hour, d.minute);
  json row = {{"start", FormatUtcMs(e.startMs)},
              {"end", FormatUtcMs(e.endMs)},
              {"local_start", local},
              {"seconds", ReportFloat(e.seconds)},
              {"size", ReportFloat(e.size)},
              {"difficulty", e.difficulty},
              {"difficulty_value", ReportFloat(e.difficultyValue)},
              {"min_speed", ReportFloat(e.minSpeed)},
              {"max_speed", ReportFloat(e.maxSpeed)},
              {"length_minutes", ReportFloat(e.lengthMinutes)},
              {"length_reached", e.lengthReached},
              {"guided", e.guided}};
  if (e.steadiness) row["steadiness"] = ReportFloat(*e.steadiness);
  return row;
}

// The diary as the statistics page shows it: every row, the last 14 local days (the bars, oldest
// first) and the five latest sessions (the list, newest first).
json DiaryReport(const SettingsStore& store, const Time& time) {
  json out = json::object();
  out["rows"] = json::array();
  for (const DiaryEntry& e : store.diary()) out["rows"].push_back(DiaryRow(e, time));
  DiaryDay days[14];
  SummarizeDays(store.diary(), time.utcNow(), time, days);
  out["days"] = json::array();
  for (const DiaryDay& d : days) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.date.year, d.date.month, d.date.day);
    out["days"].push_back({{"date", date},
                           {"weekday", d.date.weekday},
                           {"sessions", d.sessions},
                           {"minutes", ReportFloat(d.seconds / 60)}});
  }
  out["recent"] = json::array();
  const auto& rows = store.diary();
  for (size_t i = 0; i < rows.size() && i < 5; ++i) out["recent"].push_back(DiaryRow(rows[rows.size() - 1 - i], time));
  return out;
}

}  // namespace

void FillEngineReport(Engine& e, json& r) {
  r["seconds"] = ReportFloat(e.time().unscaledTime());
  r["analytics"] = json::array();
  for (auto& ev : e.analytics().events()) {
    json props = json::object();
    for (auto& [k, v] : ev.props) props[k] = v;
    r["analytics"].push_back({{"time", ReportFloat(ev.time)},
                              {"event", ev.event},
                              {"props", props},
                              {"elapsed", ev.elapsed ? json(ReportFloat(*ev.elapsed)) : json(nullptr)}});
  }
  r["log"] = json::array();
  for (auto& l : e.log().lines()) r["log"].push_back({{"time", ReportFloat(l.time)}, {"line", l.line}});
  r["crash_reports"] = json::array();
  for (auto& c : e.crashReporter().reports())
    r["crash_reports"].push_back({{"time", ReportFloat(c.time)}, {"message", c.message}});
  r["health_writes"] = json::array();
  for (auto& w : e.healthStore().writes())
    r["health_writes"].push_back({{"start", FormatUtc(w.startUtc)}, {"end", FormatUtc(w.endUtc)}});
  // What the run asked the device to open (the user guide's address), in the order asked.
  r["opened_urls"] = e.deviceServices().openedUrls;
  r["store"] = StoreToJson(e.settings());
  r["diary"] = DiaryReport(e.settings(), e.time());
  r["final"] = e.scene() ? InspectScene(*e.scene()) : json::object();
}

// The report quotes text from outside (file names, server replies, stored values, texts on
// screen) and is written as JSON, whose writer refuses bytes that are not UTF-8: every string and
// key is repaired once the report is complete.
void RepairReportText(json& j) {
  if (j.is_string()) {
    RepairUtf8(j.get_ref<std::string&>());
  } else if (j.is_array()) {
    for (json& item : j) RepairReportText(item);
  } else if (j.is_object()) {
    bool keysValid = true;
    for (auto& [k, v] : j.items()) {
      keysValid = keysValid && IsValidUtf8(k);
      RepairReportText(v);
    }
    if (keysValid) return;
    json repaired = json::object();
    for (auto& [k, v] : j.items()) repaired[ValidUtf8(k)] = std::move(v);
    j = std::move(repaired);
  }
}

}  // namespace lull
