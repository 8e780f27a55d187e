#!/usr/bin/env python3
"""Writes the C++ tables lull takes from Unicode CLDR (Debian's unicode-cldr-core): the cardinal
plural rules of the shipped languages, compiled to functions of a whole number, and the pieces of
their Gregorian calendar the recent-sessions list uses (the abbreviated month-and-day pattern with
weekday, the short time pattern, abbreviated month and weekday names, AM and PM).

usage: cldr_tables.py CLDR_COMMON_DIR OUT.cpp LOCALE...

The program links no ICU: what it needs is generated here, at build time, for the desktop and the
WebAssembly build alike.
"""
import re
import sys
import xml.etree.ElementTree as ET

CATEGORIES = ["zero", "one", "two", "few", "many", "other"]
# Operands of a rule for a whole number written without a fraction: n and i are the number, the
# fraction digits (v, w, f, t) and the exponent (c, e) are 0.
OPERANDS = {"n": "n", "i": "n", "v": "zero", "w": "zero", "f": "zero", "t": "zero", "c": "zero", "e": "zero"}


def fail(message):
    sys.exit("cldr_tables.py: " + message)


def compile_relation(text):
    m = re.fullmatch(r"\s*([nivwftce])\s*(?:%\s*(\d+))?\s*(!=|=)\s*([\d.,\s]+)", text)
    if not m:
        fail("cannot read the plural relation %r" % text)
    operand, modulus, op, ranges = m.groups()
    value = OPERANDS[operand] + (" %% %sLL" % modulus if modulus else "")
    tests = []
    for item in ranges.replace(" ", "").split(","):
        if ".." in item:
            lo, hi = item.split("..")
            tests.append("(%s >= %sLL && %s <= %sLL)" % (value, lo, value, hi))
        else:
            tests.append("%s == %sLL" % (value, item))
    joined = "(" + " || ".join(tests) + ")"
    return joined if op == "=" else "!" + joined


def compile_condition(text):
    ors = []
    for alternative in text.split(" or "):
        ors.append("(" + " && ".join(compile_relation(r) for r in alternative.split(" and ")) + ")")
    return " || ".join(ors)


def plural_rules(common):
    tree = ET.parse(common + "/supplemental/plurals.xml")
    rules = {}
    for group in tree.getroot().iter("plurals"):
        if group.get("type") != "cardinal":
            continue
        for block in group.iter("pluralRules"):
            parsed = []
            for rule in block.iter("pluralRule"):
                condition = (rule.text or "").split("@")[0].strip()
                if rule.get("count") != "other" and condition:
                    parsed.append((rule.get("count"), compile_condition(condition)))
            for locale in block.get("locales").split():
                rules[locale] = parsed
    return rules


def parents(common):
    tree = ET.parse(common + "/supplemental/supplementalData.xml")
    out = {}
    for p in tree.getroot().iter("parentLocale"):
        for locale in p.get("locales").split():
            out[locale] = p.get("parent")
    return out


def chain(locale, parent_of):
    out = [locale]
    while locale != "root":
        locale = parent_of.get(locale, locale.rsplit("_", 1)[0] if "_" in locale else "root")
        out.append(locale)
    return out


def gregorian(common, locale):
    tree = ET.parse("%s/main/%s.xml" % (common, locale))
    return tree.getroot().find(".//calendars/calendar[@type='gregorian']")


def lookup(calendars, path, what, locale):
    for cal in calendars:
        if cal is None:
            continue
        e = cal.find(path)
        if e is not None and e.find("alias") is None:
            return e
    fail("%s has no %s" % (locale, what))


def names(calendars, path, types, locale, what):
    width = lookup(calendars, path, what, locale)
    found = {}
    for e in width:
        if e.get("alt") is None and e.get("type") is not None:
            found[e.get("type")] = e.text
    return [found[t] for t in types]


def names_in_context(calendars, kind, item, types, locale):
    # The stand-alone forms ("L", "c") where the locale has them, otherwise the format forms.
    base = "%ss/%sContext[@type='%%s']/%sWidth[@type='abbreviated']" % (kind, kind, kind)
    fmt = names(calendars, base % "format", types, locale, kind + " names")
    try:
        for cal in calendars:
            if cal is not None and cal.find(base % "stand-alone") is not None and \
                    cal.find(base % "stand-alone").find("alias") is None:
                return fmt, names([cal], base % "stand-alone", types, locale, kind + " names")
    except SystemExit:
        pass
    return fmt, fmt


def calendar_data(common, locale, parent_of):
    calendars = [gregorian(common, l) for l in chain(locale, parent_of)]
    md = lookup(calendars, "dateTimeFormats/availableFormats/dateFormatItem[@id='MMMEd']", "MMMEd", locale).text
    tm = lookup(calendars, "timeFormats/timeFormatLength[@type='short']/timeFormat/pattern", "short time",
                locale).text
    months, months_sa = names_in_context(calendars, "month", "month", [str(i) for i in range(1, 13)], locale)
    days, days_sa = names_in_context(calendars, "day", "day", ["sun", "mon", "tue", "wed", "thu", "fri", "sat"],
                                     locale)
    periods = names(calendars,
                    "dayPeriods/dayPeriodContext[@type='format']/dayPeriodWidth[@type='abbreviated']",
                    ["am", "pm"], locale, "AM and PM")
    return md, tm, months, months_sa, days, days_sa, periods


def cstr(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    if len(sys.argv) < 4:
        fail("usage: cldr_tables.py CLDR_COMMON_DIR OUT.cpp LOCALE...")
    common, out_path, locales = sys.argv[1], sys.argv[2], sys.argv[3:]
    rules = plural_rules(common)
    parent_of = parents(common)
    out = ["// Generated by scripts/cldr_tables.py from Unicode CLDR (unicode-cldr-core); do not edit.",
           '#include "localization/cldr_locale.h"', "", "namespace lull::cldr {", "", "namespace {", ""]
    for locale in locales:
        language = locale.split("_")[0]
        if language not in rules:
            fail("CLDR has no plural rules for %s" % locale)
        fn = "Plural_" + locale
        out.append("PluralCategory %s([[maybe_unused]] long long n) {" % fn)
        out.append("  [[maybe_unused]] const long long zero = 0;")
        for count, cond in rules[language]:
            out.append("  if (%s) return PluralCategory::%s;" % (cond, count.capitalize()))
        out.append("  return PluralCategory::Other;")
        out.append("}")
        out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append("const LocaleData kLocales[] = {")
    for locale in locales:
        md, tm, months, months_sa, days, days_sa, periods = calendar_data(common, locale, parent_of)
        out.append("    {%s, Plural_%s, %s, %s," % (cstr(locale), locale, cstr(md), cstr(tm)))
        for group in (months, months_sa, days, days_sa, periods):
            out.append("     {" + ", ".join(cstr(x) for x in group) + "},")
        out.append("    },")
    out.append("};")
    out.append("const size_t kLocaleCount = %d;" % len(locales))
    out.append("")
    out.append("}  // namespace lull::cldr")
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
