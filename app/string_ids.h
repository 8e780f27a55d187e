// Every string id lull shows, as named constants, so scenes and components never spell an id
// by hand. kSystemIds are the ids the components themselves look up; kAppIds are the ids the
// scenes put on their UI elements and components. Every language file in assets/ holds both.
#pragma once

#include <array>

namespace lull::ids {

// --- Looked up by the components themselves -------------------------------------------------

// Boolean, "true" exactly for the languages whose texts switch to the alternate font
// (Japanese and both Chinese files).
inline constexpr const char* kUseAlternateFont = "id_use_alternate_font";

// Units written directly after a size formatted with two decimals ("6.23" + unit). Where the
// language puts a space before the unit, the text starts with U+2060 WORD JOINER and then the
// space: the reader trims white space from both ends of every text, and the joiner (invisible,
// no width, not white space) keeps the space alive and the unit on the number's line.
inline constexpr const char* kMillimeters = "id_millimeters";
inline constexpr const char* kCentimeters = "id_centimeters";
inline constexpr const char* kMeters = "id_meters";
inline constexpr const char* kKilometers = "id_kilometers";

// Statistics captions: the last result's time, and the stored count, total and longest time.
inline constexpr const char* kTimeStat = "id_time_stat";
inline constexpr const char* kNumberOfPauses = "id_number_of_pauses";
inline constexpr const char* kTotalTime = "id_total_time";
inline constexpr const char* kLongestTime = "id_longest_time";
// Shown on the statistics page while the settings store cannot write (another lull holds the
// data folder, the disk is full): sessions are kept and retried, but not saved yet.
inline constexpr const char* kStatsNotSaved = "id_stats_not_saved";
// While another lull window holds the data folder: the menu's short line (also while a session of
// this window waits for a write that fails) and the statistics page's explanation.
inline constexpr const char* kNotSavedYet = "id_not_saved_yet";
inline constexpr const char* kSavedWhenFree = "id_saved_when_free";
// The menu's line when the back key would quit with sessions not saved: a second press quits.
inline constexpr const char* kQuitUnsaved = "id_quit_unsaved";
// The browser build's note on a page whose browser keeps no files (private mode).
inline constexpr const char* kStorageRefused = "id_storage_refused";
// The browser build's notes on its statistics page: a stored file that could not be read, set
// aside, with its download; a browser that did not grant lasting storage, with the diary export.
inline constexpr const char* kStoreDamaged = "id_store_damaged";
inline constexpr const char* kStoreDamagedDownload = "id_store_damaged_download";
inline constexpr const char* kStorageMayClear = "id_storage_may_clear";

// Pace hints: too fast, too slow (or stopped).
inline constexpr const char* kFast = "id_fast";
inline constexpr const char* kSlow = "id_slow";

// Word after the session length number ("10" + " " + minutes word); also after "∞".
inline constexpr const char* kMinutes = "id_minutes";

// Counted texts (localization/counted_text.h): the base of a family of ids, one per plural form
// ("id_minutes_count_one", "…_few", "…_many", "…_other"), each with "#" for the number. The pause
// length ("10 minutes"), its hint as a session begins ("This pause is 10 minutes long"), and the
// length's name past the slider's last whole minute.
inline constexpr const char* kMinutesCount = "id_minutes_count";
inline constexpr const char* kDurationHintCount = "id_duration_hint_count";
inline constexpr const char* kNoLimit = "id_no_limit";
// A length under a minute in the recent sessions ("45 seconds").
inline constexpr const char* kSecondsCount = "id_seconds_count";
// The forms each counted text has in the language files.
inline constexpr std::array kPluralSuffixes{"_one", "_few", "_many", "_other"};

// Shown when a timed session has reached its length.
inline constexpr const char* kEnd = "id_end";

// Guided step whose showing is reported to analytics ("close your eyes").
inline constexpr const char* kTutorial05 = "id_tutorial_05";

// --- Exercise scene, menu page --------------------------------------------------------------

inline constexpr const char* kExerciseTitle = "id_exercise_title";
inline constexpr const char* kExerciseHowTo = "id_exercise_how_to";
// Pulsing invitation shown on the menu while guided instructions are on.
inline constexpr const char* kIntro = "id_intro";
inline constexpr const char* kDifficulty = "id_difficulty";
// Difficulty preset names, from the widest speed band (index 0) to the narrowest.
inline constexpr const char* kDifficultyEasy = "id_difficulty_easy";
inline constexpr const char* kDifficultyMedium = "id_difficulty_medium";
inline constexpr const char* kDifficultyHard = "id_difficulty_hard";
// Caption of the session length slider (1-30 minutes, 31 = no limit).
inline constexpr const char* kDuration = "id_duration";
// Explanations under the length slider: while a length applies / while it is unlimited.
inline constexpr const char* kDurationOnInfo = "id_duration_on_info";
inline constexpr const char* kDurationOffInfo = "id_duration_off_info";
inline constexpr const char* kInstructions = "id_instructions";
// The sound rows of the settings card: the volume slider's caption, the pace cues' caption and
// its three options (off, sound, sound and vibration).
inline constexpr const char* kVolume = "id_volume";
inline constexpr const char* kPaceCuesCaption = "id_pace_cues";
inline constexpr const char* kPaceCuesOff = "id_pace_cues_off";
inline constexpr const char* kPaceCuesSound = "id_pace_cues_sound";
inline constexpr const char* kPaceCuesVibration = "id_pace_cues_vibration";
// Caption of the More settings sheet's language row (the pill names each language in itself).
inline constexpr const char* kLanguage = "id_language";
// Caption of the More settings sheet's calm-motion switch.
inline constexpr const char* kReduceMotion = "id_reduce_motion";
// Label of the arrow button between the two pages.
inline constexpr const char* kShowStats = "id_show_stats";

// --- Exercise scene, hints at the start of a session ----------------------------------------

// Template for the session-length hint; every "#" is replaced by the duration text
// ("10 minutes"). Meant for UIFlow::duraText, set from the table after each load.
inline constexpr const char* kDurationHint = "id_duration_hint";
// Hint for an unlimited session; meant for UIFlow::duraText2.
inline constexpr const char* kDurationHintUnlimited = "id_duration_hint_unlimited";

// --- Exercise scene, guided instruction steps, in the order the session grows through ------

inline constexpr const char* kTutorial01 = "id_tutorial_01";  // rest your finger
inline constexpr const char* kTutorial02 = "id_tutorial_02";  // move slowly and evenly
inline constexpr const char* kTutorial03 = "id_tutorial_03";  // follow the circle (guide step)
inline constexpr const char* kTutorial04 = "id_tutorial_04";  // breathe
// kTutorial05 (close your eyes) is listed with the system ids above.
inline constexpr const char* kTutorial06 = "id_tutorial_06";  // shoulders
inline constexpr const char* kTutorial07 = "id_tutorial_07";  // thoughts pass
inline constexpr const char* kTutorial08 = "id_tutorial_08";  // nothing else to do

// --- Exercise scene, pause overlay (two fingers held) ---------------------------------------

inline constexpr const char* kOverlayTitle = "id_overlay_title";
// Caption of a size value; the overlay's time caption is kTimeStat.
inline constexpr const char* kSize = "id_size";
// The overlay's last line: while fingers hold the pause, and while the Space key does.
inline constexpr const char* kOverlayHint = "id_overlay_hint";
inline constexpr const char* kOverlayHintKey = "id_overlay_hint_key";

// --- Exercise scene, statistics page ---------------------------------------------------------

inline constexpr const char* kStatsTitle = "id_stats_title";
// Heading above the last session's result.
inline constexpr const char* kLastResult = "id_last_result";
inline constexpr const char* kTotalSize = "id_total_size";
inline constexpr const char* kLargestSize = "id_largest_size";
inline constexpr const char* kClearSettings = "id_clear_settings";
// The clear button's label after a first tap, until the second: what the next tap erases.
inline constexpr const char* kClearSettingsConfirm = "id_clear_settings_confirm";
// Shown at the top of the statistics page for a few seconds once the data is gone.
inline constexpr const char* kDataCleared = "id_data_cleared";
// Newsletter form; the thank-you and error ids go on NewsletterController's thankYou / error.
inline constexpr const char* kNewsletterTitle = "id_newsletter_title";
inline constexpr const char* kNewsletterInfo = "id_newsletter_info";
inline constexpr const char* kNewsletterPlaceholder = "id_newsletter_placeholder";
inline constexpr const char* kNewsletterSignUp = "id_newsletter_sign_up";
inline constexpr const char* kNewsletterThankYou = "id_newsletter_thank_you";
inline constexpr const char* kNewsletterError = "id_newsletter_error";
// The sign-up button's words after a failure, and the line under a field that holds no address.
inline constexpr const char* kNewsletterRetry = "id_newsletter_retry";
inline constexpr const char* kNewsletterInvalid = "id_newsletter_invalid";
inline constexpr const char* kAbout = "id_about";
// Button that opens the installed user guide.
inline constexpr const char* kOpenManual = "id_open_manual";
// Button that loads the next scene; shared by all three scenes.
inline constexpr const char* kNextScene = "id_next_scene";
// Button of the float and rhythm scenes that returns to the exercise's menu.
inline constexpr const char* kBackToMenu = "id_back_to_menu";

// --- Float scene (a body held by ropes from the fingers) ------------------------------------

inline constexpr const char* kFloatHowTo = "id_float_how_to";

// --- Rhythm scene (pace tester and its tuning panel) ----------------------------------------

inline constexpr const char* kRhythmHowTo = "id_rhythm_how_to";
// Tuning sliders: lower and upper end of the good speed band, and the lift timeout (seconds).
inline constexpr const char* kMinSpeed = "id_min_speed";
inline constexpr const char* kMaxSpeed = "id_max_speed";
inline constexpr const char* kLiftTimeout = "id_lift_timeout";
// Toggle that shows and hides the tuning panel.
inline constexpr const char* kTuningToggle = "id_tuning_toggle";

// Practice diary on the statistics page: the heading, the line shown while nothing is stored, the
// fortnight's minutes ("#" = the number), the latest sessions' heading, the export button and its
// answers ("#" = where the file went) and the weekday abbreviations under the bars. The list's
// dates come from the language's CLDR patterns (localization/cldr_date.h).
inline constexpr const char* kDiaryTitle = "id_diary_title";
inline constexpr const char* kDiaryEmpty = "id_diary_empty";
inline constexpr const char* kDiaryFortnight = "id_diary_fortnight";  // a counted text
inline constexpr const char* kDiaryRecent = "id_diary_recent";
inline constexpr const char* kDiaryExport = "id_diary_export";
// The export's answer: "{folder}" and "{file}" become the folder's and the file's names; a
// download (the browser) names the file only.
inline constexpr const char* kDiarySavedIn = "id_diary_saved_in";
inline constexpr const char* kDiaryDownloaded = "id_diary_downloaded";
inline constexpr const char* kDiaryExportFailed = "id_diary_export_failed";
// After a session's length and size in the list: the share of its time in the band ("steady 82 %",
// "#" = the whole percent).
inline constexpr const char* kDiarySteady = "id_diary_steady";
inline constexpr const char* kWeekdaySun = "id_weekday_sun";
inline constexpr const char* kWeekdayMon = "id_weekday_mon";
inline constexpr const char* kWeekdayTue = "id_weekday_tue";
inline constexpr const char* kWeekdayWed = "id_weekday_wed";
inline constexpr const char* kWeekdayThu = "id_weekday_thu";
inline constexpr const char* kWeekdayFri = "id_weekday_fri";
inline constexpr const char* kWeekdaySat = "id_weekday_sat";

// The weekly goal on the statistics page: its caption, the value while off, the week so far
// ("{done}" and "{goal}" = whole minutes) and the one-time word when the week's goal is reached.
// The value while on is the number and kMinutes.
inline constexpr const char* kGoal = "id_goal";
inline constexpr const char* kGoalOff = "id_goal_off";
inline constexpr const char* kGoalWeek = "id_goal_week";
inline constexpr const char* kGoalReached = "id_goal_reached";

// Reminders: the settings card's row and its sheet (the caption, the value while off, "every day",
// the sheet's switch, its answers, the calendar button and its line, the button that closes the
// sheet), and what a reminder says: the notification's title, text and action, which the calendar
// event says too.
inline constexpr const char* kReminder = "id_reminder";
inline constexpr const char* kReminderOff = "id_reminder_off";
inline constexpr const char* kReminderEveryDay = "id_reminder_every_day";
inline constexpr const char* kReminderOn = "id_reminder_on";
inline constexpr const char* kReminderUnavailable = "id_reminder_unavailable";
inline constexpr const char* kReminderFailed = "id_reminder_failed";
inline constexpr const char* kReminderCalendar = "id_reminder_calendar";
inline constexpr const char* kReminderCalendarInfo = "id_reminder_calendar_info";
inline constexpr const char* kReminderCalendarFailed = "id_reminder_calendar_failed";
inline constexpr const char* kReminderDone = "id_reminder_done";
inline constexpr const char* kReminderTitle = "id_reminder_title";
inline constexpr const char* kReminderBody = "id_reminder_body";
inline constexpr const char* kReminderOpen = "id_reminder_open";

// The settings card's last row, which opens the sheet of the settings without room on the card, the
// sheet's title (the same words), and the control that closes it.
inline constexpr const char* kMoreSettings = "id_more_settings";
inline constexpr const char* kMoreSettingsBack = "id_more_settings_back";

// --- Lists -------------------------------------------------------------------------------------
// The two lists are disjoint; together with every form of the counted texts (kCountedIds, each
// with each of kPluralSuffixes) they are every id a language file must hold.

inline constexpr std::array kCountedIds{kMinutesCount, kDurationHintCount, kDiaryFortnight, kSecondsCount};

inline constexpr std::array kSystemIds{
    kUseAlternateFont,
    kMillimeters,
    kCentimeters,
    kMeters,
    kKilometers,
    kTimeStat,
    kNumberOfPauses,
    kTotalTime,
    kLongestTime,
    kStatsNotSaved,
    kNotSavedYet,
    kSavedWhenFree,
    kQuitUnsaved,
    kStorageRefused,  // looked up by the browser program
    kStoreDamaged,
    kStoreDamagedDownload,
    kStorageMayClear,
    kFast,
    kSlow,
    kMinutes,
    kEnd,
    kTutorial05,
    // looked up by the diary view
    kDiarySavedIn,
    kDiaryDownloaded,
    kDiaryExportFailed,
    kDiarySteady,
    // looked up by the weekly goal
    kGoalOff,
    kGoalWeek,
    kGoalReached,
    // looked up by the reminder's sheet, the notification and the calendar file
    kReminderOff,
    kReminderEveryDay,
    kReminderUnavailable,
    kReminderFailed,
    kReminderCalendarFailed,
    kReminderTitle,
    kReminderBody,
    kReminderOpen,
    kWeekdaySun,
    kWeekdayMon,
    kWeekdayTue,
    kWeekdayWed,
    kWeekdayThu,
    kWeekdayFri,
    kWeekdaySat,
};

inline constexpr std::array kAppIds{
    // menu page
    kExerciseTitle,
    kExerciseHowTo,
    kIntro,
    kDifficulty,
    kDifficultyEasy,
    kDifficultyMedium,
    kDifficultyHard,
    kDuration,
    kDurationOnInfo,
    kDurationOffInfo,
    kInstructions,
    kShowStats,
    kVolume,
    kPaceCuesCaption,
    kPaceCuesOff,
    kPaceCuesSound,
    kPaceCuesVibration,
    kLanguage,
    kReduceMotion,
    kMoreSettings,
    kMoreSettingsBack,
    // hints
    kDurationHint,
    kDurationHintUnlimited,
    // guided steps
    kTutorial01,
    kTutorial02,
    kTutorial03,
    kTutorial04,
    kTutorial06,
    kTutorial07,
    kTutorial08,
    // pause overlay
    kOverlayTitle,
    kSize,
    kOverlayHint,
    kOverlayHintKey,
    // statistics page
    kStatsTitle,
    kLastResult,
    kTotalSize,
    kLargestSize,
    kClearSettings,
    kClearSettingsConfirm,
    kDataCleared,
    kNewsletterTitle,
    kNewsletterInfo,
    kNewsletterPlaceholder,
    kNewsletterSignUp,
    kNewsletterThankYou,
    kNewsletterError,
    kNewsletterRetry,
    kNewsletterInvalid,
    kAbout,
    kOpenManual,
    kNextScene,
    kBackToMenu,
    kNoLimit,
    // practice diary
    kDiaryTitle,
    kDiaryEmpty,
    kDiaryRecent,
    kDiaryExport,
    kGoal,
    // the reminder's row and sheet
    kReminder,
    kReminderOn,
    kReminderCalendar,
    kReminderCalendarInfo,
    kReminderDone,
    // float scene
    kFloatHowTo,
    // rhythm scene
    kRhythmHowTo,
    kMinSpeed,
    kMaxSpeed,
    kLiftTimeout,
    kTuningToggle,
};

// Unit ids, for checks that treat them alike.
inline constexpr std::array kUnitIds{kMillimeters, kCentimeters, kMeters, kKilometers};

}  // namespace lull::ids
