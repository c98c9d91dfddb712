# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running program's window through AT-SPI, as a screen reader
does, and works it the same way: a contact typed through the editable-text
interface and "Salva" pressed through the action interface.

    screen_reader.py PID LOG_FOLDER     (exit 1 on the first fault)
"""
import os
import sys
import time

import pyatspi

pid = int(sys.argv[1])
folder = sys.argv[2]


def fail(message):
    print("screen_reader: FAILED: " + message, flush=True)
    sys.exit(1)


def wait_for(what, probe, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = probe()
        except Exception:  # the tree changes under the reader while the program works
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def children(node):
    node.clear_cache()  # read what the program shows now, not what was cached
    return [child for child in node if child is not None]


def has_state(node, state):
    return node.getState().contains(state)


def targets(node, relation):
    found = []
    for rel in node.getRelationSet():
        if rel.getRelationType() == relation:
            found += [rel.getTarget(i) for i in range(rel.getNTargets())]
    return found


def spoken_name(node):
    """The name a screen reader speaks for a control. Qt names a combo box
    after its current text, so readers take its label instead."""
    if node.getRole() == pyatspi.ROLE_COMBO_BOX:
        labels = [t.name for t in targets(node, pyatspi.RELATION_LABELLED_BY) if t.getRole() == pyatspi.ROLE_LABEL]
        return labels[0] if labels else ""
    return node.name


def press(node):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if "Press" not in names:
        fail(f"{node.name!r} has no Press action (it has {names})")
    actions.doAction(names.index("Press"))


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


app = wait_for("the program on the accessibility bus", application)
windows = wait_for("the window", lambda: [w for w in children(app) if w.name == "Vadozoz v1.0 by Vuradar"])
window = windows[0]
controls = children(window)
frames = [c for c in controls if c.getRole() == pyatspi.ROLE_PANEL]
if len(frames) != 1:
    fail(f"expected one frame in the window, found {[f.name for f in frames]}")
frame = frames[0]
row = children(frame)


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y


# The entry row, left to right, as the eye reads it.
fields = sorted((c for c in row if has_state(c, pyatspi.STATE_FOCUSABLE)), key=extents)
expected = [
    ("Nominativo", "text"), ("Giorno", "combo box"), ("Mese", "combo box"), ("Anno", "combo box"),
    ("UTC", "text"), ("Banda", "combo box"), ("Mode", "combo box"), ("RST", "text"),
]
found = [(spoken_name(f), f.getRoleName()) for f in fields]
if found != expected:
    fail(f"the entry row reads {found}")

# The text field inside each combo box, which shows the focus too, bears its name.
for field in fields:
    inner = [c.name for c in children(field) if c.getRoleName() == "text"]
    if field.getRoleName() == "combo box" and inner != [spoken_name(field)]:
        fail(f"the text field of {spoken_name(field)!r} is named {inner}")

# Each label shown names its field; only "Data" stands over three.
for label in (c for c in row if c.getRole() == pyatspi.ROLE_LABEL and has_state(c, pyatspi.STATE_SHOWING)):
    named = [spoken_name(t) for t in targets(label, pyatspi.RELATION_LABEL_FOR)]
    if label.name == "Data":
        continue
    if named != [label.name]:
        fail(f"label {label.name!r} names {named}")

# The rest of the window.
by_name = {(c.name, c.getRoleName()): c for c in controls}
for name, role in [("Salva", "push button"), ("Esci", "push button"), ("Genera Log", "push button"),
                   ("Log", "text"), ("Scala di sintonia", "image")]:
    if (name, role) not in by_name:
        fail(f"no {role} named {name!r} in {sorted(by_name)}")
    if not has_state(by_name[(name, role)], pyatspi.STATE_FOCUSABLE):
        fail(f"{name!r} takes no focus")
log = by_name[("Log", "text")]
if log.description != "0 record presenti":
    fail(f"the log's description is {log.description!r}")
unnamed = [c.getRoleName() for c in controls + row if has_state(c, pyatspi.STATE_FOCUSABLE) and not spoken_name(c)]
if unnamed:
    fail(f"controls without a name: {unnamed}")
print("screen_reader: every control is named: " + ", ".join(n for n, _ in found) + ", the buttons, Log, the picture")

# "Salva" with no call sign: the refusal is read out by its message.
salva = by_name[("Salva", "push button")]
press(salva)
boxes = (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)
box = wait_for("the message box", lambda: [w for w in children(app) if w.getRole() in boxes])[0]
if box.name != "Inserire un nominativo valido":
    fail(f"the message box reads {box.name!r}")
box.clear_cache()
ok = pyatspi.findDescendant(box, lambda node: node is not None and node.getRole() == pyatspi.ROLE_PUSH_BUTTON)
if ok is None:
    fail("the message box has no button")
press(ok)
wait_for("the message box to close", lambda: not [w for w in children(app) if w.getRole() in boxes])
print("screen_reader: the refusal reads \"Inserire un nominativo valido\" and closes by its button")

# A call sign typed through the text interface, then "Salva" again.
call = fields[0]
call.queryEditableText().setTextContents("qx1abc")
wait_for("the call sign in capitals", lambda: call.queryText().getText(0, -1) == "QX1ABC")
press(salva)
temp_log = os.path.join(folder, "log.ziz")


def saved():
    with open(temp_log, "rb") as f:
        text = f.read()
    return text if text.count(b"<EOR>") == 1 else None


text = wait_for("the record in log.ziz", saved)
if not text.startswith(b"<CALL:6>QX1ABC<QSO_DATE:8:D>"):
    fail(f"log.ziz holds {text!r}")
wait_for("the count on the log box", lambda: children(window) and log.description == "1 record presenti")
print("screen_reader: \"Salva\" pressed through AT-SPI saved the record; the log box now reads \"1 record presenti\"")
