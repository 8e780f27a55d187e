"""scripts/check_layers on small trees: what it refuses, what it lets through."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layers")
PROJECT_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "layers.txt")

TABLE = """
platform            lull_platform
platform/headless   lull_platform      platform
platform/sdl        lull_platform_sdl  platform platform/headless
util                lull_util          platform
core                lull_core          platform util
ui                  lull_ui            core
app                 lull_app           ui platform/sdl
tests               -                  app
"""


def run(files, table=TABLE):
    """Writes a tree of {path: text} beside a table and returns (exit status, stderr)."""
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "cmake"))
        with open(os.path.join(root, "cmake", "layers.txt"), "w") as f:
            f.write(table)
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        p = subprocess.run([sys.executable, CHECKER, "--root", root], capture_output=True, text=True)
        return p.returncode, p.stderr


BASE = {
    "platform/scene/engine.h": "#pragma once\n#include <vector>\n",
    "platform/headless/player.h": '#include "platform/scene/engine.h"\n',
    "platform/sdl/runner.h": '#include "platform/headless/player.h"\n',
    "util/int2.h": '#include "platform/scene/engine.h"\n',
    "core/sensor.h": '#include "util/int2.h"\n#include "stb_image.h"\n#include "epoxy/gl.h"\n',
    "ui/flow.cpp": '#include "ui/flow.h"\n#include "core/sensor.h"\n#include "platform/scene/engine.h"\n',
    "app/main.cpp": '#include "ui/flow.h"\n#include "platform/sdl/runner.h"\n',
    "tests/ui/flow_test.cpp": '#include "app/main.h"\n#include "platform/sdl/runner.h"\n',
}


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_follows_its_arrows_passes(self):
        # Direct and transitive arrows, a folder's own headers, and headers outside the tree.
        status, err = run(BASE)
        self.assertEqual(status, 0, err)

    def test_wrong_arrows_are_named_by_file_and_line(self):
        cases = [
            # (file, text, expected message)
            ("util/int2.cpp", '// x\n#include "core/sensor.h"\n',
             'util/int2.cpp:2: includes "core/sensor.h": util may not depend on core'),
            ("core/x.h", '#include "ui/flow.h"\n', 'core/x.h:1: includes "ui/flow.h": core may not depend on ui'),
            # The engine reaches no backend, and a backend no layer above platform.
            ("platform/scene/x.cpp", '#include "platform/sdl/runner.h"\n',
             "platform may not depend on platform/sdl"),
            ("platform/render/x.h", '  #  include "platform/headless/player.h"\n',
             "platform may not depend on platform/headless"),
            ("platform/sdl/x.cpp", '#include "core/sensor.h"\n', "platform/sdl may not depend on core"),
            ("core/y.cpp", '#include "tests/ui/helper.h"\n', "core may not depend on tests"),
            ("core/z.cpp", '#include "../ui/flow.h"\n', "name headers from the source root"),
            ("util/w.h", '#include <ui/flow.h>\n', 'util/w.h:1: includes "ui/flow.h": util may not depend on ui'),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                status, err = run({**BASE, path: text})
                self.assertEqual(status, 1, err)
                self.assertIn(expected, err)

    def test_an_allowance_passes_its_include_and_only_that_one(self):
        table = TABLE + "allow  util/int2.cpp  core/sensor.h\n"
        status, err = run({**BASE, "util/int2.cpp": '#include "core/sensor.h"\n'}, table)
        self.assertEqual(status, 0, err)
        self.assertIn("allowed for now", err)
        status, err = run({**BASE, "util/int2.cpp": '#include "core/sensor.h"\n#include "ui/flow.h"\n'}, table)
        self.assertEqual(status, 1)
        self.assertIn('"ui/flow.h": util may not depend on ui', err)

    def test_an_allowance_nothing_uses_fails(self):
        status, err = run(BASE, TABLE + "allow  util/int2.cpp  core/sensor.h\n")
        self.assertEqual(status, 1)
        self.assertIn("remove the allowance", err)

    def test_a_more_specific_entry_overrides_its_folder(self):
        table = TABLE + "app/web_main.cpp  -  app platform/web\nplatform/web  lull_platform_web  platform\n"
        files = {**BASE, "platform/web/runner.h": "", "app/web_main.cpp": '#include "platform/web/runner.h"\n'}
        self.assertEqual(run(files, table)[0], 0)
        status, err = run({**files, "app/other.cpp": '#include "platform/web/runner.h"\n'}, table)
        self.assertEqual(status, 1)
        self.assertIn("app may not depend on platform/web", err)

    def test_a_bad_table_or_an_unlisted_folder_is_refused(self):
        status, err = run(BASE, TABLE + "core2  lull_core2  core2b\n")
        self.assertEqual(status, 2)
        self.assertIn("'core2b', which is not a layer", err)
        status, err = run(BASE, TABLE.replace("platform/headless   lull_platform      platform",
                                              "platform/headless   lull_platform      platform app"))
        self.assertEqual(status, 2)
        self.assertIn("cycle", err)
        status, err = run({**BASE, "newsletter/form.cpp": '#include "core/sensor.h"\n'})
        self.assertEqual(status, 1)
        self.assertIn("newsletter/: holds C++ sources but is not a layer", err)


class ProjectTableTest(unittest.TestCase):
    """The engine's own layers, as cmake/layers.txt declares them, on includes planted in a tree."""

    def test_the_engine_folders_point_one_way(self):
        with open(PROJECT_TABLE, encoding="utf-8") as f:
            table = f.read()
        # (file, included header, the arrow the message names); None: the include is allowed.
        cases = [
            ("platform/math/x.h", "platform/ui/canvas.h", "platform/math may not depend on platform/ui"),
            ("platform/services/x.cpp", "platform/scene/engine.h",
             "platform/services may not depend on platform/scene"),
            ("platform/scene/x.cpp", "platform/render/camera.h", "platform/scene may not depend on platform/render"),
            ("platform/time/x.cpp", "platform/services/log.h", "platform/time may not depend on platform/services"),
            ("platform/ui/x.cpp", "platform/sdl/gl_renderer.h", "platform/ui may not depend on platform/sdl"),
            ("platform/render/x.cpp", "platform/headless/scenario_player.h",
             "platform/render may not depend on platform/headless"),
            ("platform/services/x.cpp", "platform/time/time.h", None),
            ("platform/particles/x.cpp", "platform/render/material.h", None),
            ("core/x.cpp", "platform/ui/canvas.h", None),
            ("core/x.cpp", "platform/sdl/gl_renderer.h", "core may not depend on platform/sdl"),
        ]
        for path, header, expected in cases:
            with self.subTest(path=path, header=header):
                files = {path: f'#include "{header}"\n', header: "#pragma once\n"}
                status, err = run(files, table)
                if expected is None:
                    self.assertEqual(status, 0, err)
                else:
                    self.assertEqual(status, 1, err)
                    self.assertIn(expected, err)


if __name__ == "__main__":
    unittest.main()
