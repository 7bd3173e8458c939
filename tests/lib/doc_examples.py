"""Compiles and runs the examples of docs/library.md: each ```c, ```cpp and ```python block,
whose output must be the ```text block that follows it.

    doc_examples.py DOC WORK-DIR PYTHON CC CXX FLAG...

FLAG... are the compiler and linker flags of the library (pkg-config's, or the build tree's);
the examples run with the environment given (LD_LIBRARY_PATH, PYTHONPATH).
"""
import os
import re
import subprocess
import sys

doc, work, python, cc, cxx, *flags = sys.argv[1:]
os.makedirs(work, exist_ok=True)
text = open(doc, encoding="utf-8").read()
blocks = re.findall(r"```(\w+)\n(.*?)```", text, re.S)
examples = []
for (lang, code), nxt in zip(blocks, blocks[1:] + [("", "")]):
    if lang in ("c", "cpp", "python"):
        if nxt[0] != "text":
            sys.exit(f"the {lang} example has no output block after it")
        examples.append((lang, code, nxt[1]))
if sorted(lang for lang, _, _ in examples) != ["c", "cpp", "python"]:
    sys.exit(f"expected one example in C, C++ and Python, found {[e[0] for e in examples]}")

failed = False
for lang, code, expected in examples:
    if lang == "python":
        path = os.path.join(work, "example.py")
        open(path, "w").write(code)
        command = [python, path]
    else:
        path = os.path.join(work, "example." + lang)
        exe = os.path.join(work, "example-" + lang)
        open(path, "w").write(code)
        compiler = [cc, "-std=c11"] if lang == "c" else [cxx, "-std=c++17"]
        subprocess.run(compiler + ["-Wall", "-Werror", path, "-o", exe] + flags, check=True)
        command = [exe]
    got = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    if got != expected:
        failed = True
        print(f"the {lang} example printed:\n{got}\ninstead of:\n{expected}", file=sys.stderr)
    else:
        print(f"the {lang} example prints what the document shows")
sys.exit(1 if failed else 0)
