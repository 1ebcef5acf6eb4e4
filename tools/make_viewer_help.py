#!/usr/bin/env python3
"""Writes the 3D view's help pages, data/raumblick/help/<context>.html, from the texts below.

One page per context number: 131200 the index (the main window), 131214 and 131218 the Help
buttons of "Height control" and "Create video", and 65536 + the command number for every command
of the menus and bars (what the help pointer and F1 on a menu entry open). Edit the texts here
and run the script again; the pages are committed.

usage: make_viewer_help.py [repository root]
"""

import html
import os
import sys

import help_pages

INDEX = 131200
COMMAND_BASE = help_pages.COMMAND_BASE

STYLE = ("body{font-family:sans-serif;max-width:44em;margin:2em;line-height:1.4}"
         "h1{font-size:1.4em}h2{font-size:1.1em;margin-top:1.4em}kbd{font-family:monospace}"
         "td{vertical-align:top;padding:0.15em 0.8em 0.15em 0}")


def page(title, body, back=True):
    return help_pages.page(title, body, STYLE, (f"{INDEX}.html", "3D view help: contents") if back else None)


def link(command, text):
    return f'<a href="{COMMAND_BASE + command}.html">{text}</a>'


# The commands: number, title (the text the view shows), where it is, key, what it does.
COMMANDS = [
    # Moving and turning: the View menu and the navigation bar.
    (32775, "Move layout to the left", "View menu; navigation bar \"Move left\"", "End",
     "Shifts the picture sideways: camera and focus move together, so the layout slides to the "
     "left. The step is set under Options, \"To left/right\"."),
    (32779, "Move right", "Navigation bar (status text \"Turn layout to the right\")", "Home",
     "Shifts the picture sideways the other way: camera and focus move together and the layout "
     "slides to the right."),
    (32788, "Turn layout to the left", "View menu; navigation bar", "Left arrow",
     "Turns the layout around the focus point, as if it stood on a turntable. The step is the "
     "\"Angle of rotation\" of the options."),
    (32789, "Turn layout right", "View menu; navigation bar", "Right arrow",
     "Turns the layout around the focus point the other way."),
    (32829, "Turn layout upward", "View menu; navigation bar", "",
     "Lowers camera and focus together, so the layout rises in the picture."),
    (32828, "Turn layout downward", "View menu; navigation bar", "",
     "Raises camera and focus together, so the layout sinks in the picture."),
    (32781, "Turn Camera/Contemplator up", "View menu; navigation bar \"Camera up\"", "Page Down",
     "Raises the camera while the focus stays: you look down onto the layout more steeply."),
    (32784, "Turn Camera/Contemplator down", "View menu; navigation bar \"Camera down\"", "Page Up",
     "Lowers the camera while the focus stays: you look along the layout more flatly."),
    (32823, "Turn Camera/Contemplator to the right", "View menu; navigation bar \"Turn camera right\"",
     "", "Turns the camera on the spot to the right, as you turn your head; the focus moves "
     "around the camera."),
    (32827, "Turn Camera/Contemplator to the left", "View menu; navigation bar \"Turn camera left\"",
     "", "Turns the camera on the spot to the left."),
    (32856, "Camera/Viewer closer", "View menu; navigation bar", "",
     "Moves the camera toward the focus point, at its height, without changing the view angle."),
    (32857, "Move camera/viewer farther", "View menu; navigation bar \"Camera farther\"", "",
     "Moves the camera away from the focus point."),
    (32785, "Camera zoom in", "View menu; navigation bar \"Zoom in\"", "Down arrow",
     "Narrows the view angle like a telephoto lens; at 5 degrees the command is greyed. The zoom "
     "slider follows."),
    (32786, "Camera zoom out", "View menu; navigation bar \"Zoom out\"", "Up arrow",
     "Widens the view angle like a wide-angle lens, up to 80 degrees."),
    (32832, "Zoom slider", "Navigation bar", "",
     "Sets the view angle directly: to the left a wide view, to the right a narrow one. It moves "
     "by itself when you zoom with the keys, the buttons or the wheel."),
    (32787, "Home position", "View menu; navigation bar", "",
     "Puts the camera back where the view started: above the layout's front left corner, looking "
     "at its middle with a view angle of 45 degrees."),
    (32794, "Profile mode", "View menu; navigation bar", "",
     "Cuts the scene at the focus point: everything between the camera and the focus is left "
     "out, so you see the landscape, tunnels and track levels in section. Move the focus (View "
     "dialog, or Ctrl and the left mouse button) to move the cut."),
    # The display toggles.
    (32803, "Ribs", "View menu; navigation bar", "",
     "Shows or hides the ribs of the layout's open frame, the upright boards that carry the "
     "landscape. Click a rib to select it: the rib view opens below the 3D view with its cut, "
     "ready to print, copy or save as DXF. Greyed when the plan has no ribs."),
    (32863, "Only landscape", "View menu", "",
     "Shows only the landscape, without tracks, buildings and other objects. Greyed when the "
     "plan's landscape cannot be shown alone."),
    (32831, "Grid mode", "View menu; navigation bar", "",
     "Draws the landscape as a wire grid, so the track and what lies under the surface show "
     "through. Switches the transparency mode off."),
    (32858, "Transparency mode", "View menu; navigation bar", "",
     "Draws the landscape half transparent: tunnels and hidden tracks show through the hills. "
     "How transparent is set under Options. Switches the grid mode off."),
    (32864, "Backdrops transparent", "View menu", "Ctrl+T",
     "Makes the picture backdrops see-through, so you can look behind them. The choice is kept "
     "for the next start."),
    (32849, "Simulation starting points", "View menu; navigation bar \"Simulation starting points\"",
     "", "Shows the starting points of rides placed in the plan. Click one to start a ride from "
     "there. Greyed when the plan has none."),
    (32852, "Start simulation", "View menu", "F5",
     "Starts a ride from the first starting point: the driver's cab covers the view and the "
     "scene runs past its windows. The cab's own keys drive: Up and Down change the speed, Left "
     "and Right set the next turnout, Space stops, Enter reverses, Esc or \"End\" ends the ride "
     "and brings the camera back. Greyed when the plan has no starting point."),
    # Fog, height control, dialogs.
    (32815, "Fog", "View menu", "",
     "Lays a light haze over the scene: far parts fade away, which gives depth to large "
     "layouts. Switches \"Fog2\" off."),
    (32816, "Fog2", "View menu", "",
     "A denser fog that fades more quickly with the distance. Switches \"Fog\" off."),
    (32818, "Height control", "View menu; navigation bar", "",
     "Checks the clearance wherever a track or road runs over another one and marks the "
     "critical places in the scene. The dialog asks for the minimum clearances; a message "
     "counts what was found. Choose the command again to remove the marks. See "
     f'<a href="131214.html">Height control</a>.'),
    (32790, "Camera position", "View menu; navigation bar \"View dialog\"", "",
     "Opens the \"View\" dialog: camera and focus as plan coordinates and heights in mm, and a "
     "view of the layout from above, where a click sets the camera and a right-click the focus. "
     "\"&gt;&gt;\" shows the light: its direction, intensity and ambient light, or light always "
     "from the camera. OK puts the camera there with a view angle of 45 degrees."),
    (32813, "Options", "View menu", "",
     "Opens the \"Options\" sheet. \"Navigation/ Misc.\": the steps of the keys and buttons, the "
     "view angle at the start, the floor, the transparency and the background colour. "
     "\"Frames\": the rib view's grid, marks and font sizes and the extension of the ribs. "
     "\"Simulation\": the cab, frames per second and level of detail of rides. OK applies and "
     "keeps the settings; Cancel changes nothing."),
    # Pictures, video, printing, copy.
    (57604, "Original size...", "File menu, \"Save picture as\"; symbol bar", "",
     "Saves the picture of the 3D view as a Windows bitmap (.bmp) or a JPEG (.jpg) file, at the "
     "size of the view. The extension is added when the name lacks it."),
    (32860, "200%...", "File menu, \"Save picture as\"", "",
     "Saves the picture at twice the width and height of the view: sharper prints and posters."),
    (32861, "300%...", "File menu, \"Save picture as\"", "",
     "Saves the picture at three times the width and height of the view."),
    (32862, "400%...", "File menu, \"Save picture as\"", "",
     "Saves the picture at four times the width and height of the view. A size the graphics "
     "cannot draw is refused with a message."),
    (32841, "Create video...", "File menu; symbol bar", "",
     "Records a camera movement as a video file (.avi): from one stored camera position to "
     'another, around the focus, or to one side. See <a href="131218.html">Create video</a>.'),
    (57607, "Print", "File menu; symbol bar; \"Page setup (Rib)\" menu", "Ctrl+P",
     "Prints the picture of the 3D view across the page's width; without the background option "
     "it prints on white. While a rib is selected it prints the rib's cut at the chosen scale "
     "instead."),
    (57609, "Print preview", "File menu; symbol bar; \"Page setup (Rib)\" menu", "",
     "Shows the print on screen before it goes to the printer: the 3D picture, or the selected "
     "rib's pages."),
    (57634, "Copy", "Edit menu; symbol bar", "Ctrl+C, Ctrl+Insert",
     "Copies the picture of the 3D view to the clipboard, to paste it into a letter, a club "
     "paper or a picture program."),
    (57643, "Undo", "Edit menu; navigation bar", "Ctrl+Z",
     "Takes the camera back to where it was before the last move; up to 50 moves are kept."),
    (57644, "Redo", "Edit menu; navigation bar", "Ctrl+Y",
     "Repeats a camera move you undid. A new move ends what can be redone."),
    # Camera positions.
    (32804, "No. 1", "Camera positions menu, \"Select position...\"; navigation bar", "",
     "Puts the camera at stored position 1. The button's tip shows the position's name."),
    (32805, "No. 2", "Camera positions menu, \"Select position...\"; navigation bar", "",
     "Puts the camera at stored position 2."),
    (32806, "No. 3", "Camera positions menu, \"Select position...\"; navigation bar", "",
     "Puts the camera at stored position 3."),
    (32807, "No. 4", "Camera positions menu, \"Select position...\"; navigation bar", "",
     "Puts the camera at stored position 4."),
    (32808, "No. 5", "Camera positions menu, \"Select position...\"; navigation bar", "",
     "Puts the camera at stored position 5."),
    (32833, "Camera position list", "Navigation bar", "",
     "Lists every stored camera position by number and name (\"- Camera position -\" when the "
     "camera stands elsewhere); choosing one puts the camera there. \"Edit position...\" and "
     "\"Delete position...\" work on the position chosen here."),
    (32835, "Save position...", "Camera positions menu; navigation bar", "Ctrl+K",
     "Stores the camera as it stands under a number and a name. Positions 1 to 20 are yours; "
     "the plan keeps them when the 3D view closes, and the next 3D view of the plan lists them "
     "again."),
    (32836, "Edit position...", "Camera positions menu; navigation bar", "",
     "Renames the position chosen in the camera position list."),
    (32837, "Delete position...", "Camera positions menu; navigation bar", "",
     "Deletes the position chosen in the camera position list, after asking."),
    (32838, "Delete all...", "Camera positions menu", "",
     "Deletes all your positions (1 to 20), after asking. Positions 21 to 60 come with the plan "
     "and stay."),
    # The rib view.
    (32819, "Copy rib", "\"Page setup (Rib)\" menu", "",
     "Copies the selected rib's cut to the clipboard as a drawing and a picture. Greyed while no "
     "rib is selected."),
    (32830, "Save rib as DXF...", "\"Page setup (Rib)\" menu", "",
     "Saves the selected rib's cut as a DXF drawing, to cut the board by a CAD program or a "
     "cutting service. Greyed while no rib is selected."),
    # Bars and help.
    (59392, "Symbol bar", "View menu", "",
     "Shows or hides the symbol bar with the picture, video, print, copy and help buttons."),
    (59393, "Status bar", "View menu", "",
     "Shows or hides the status bar at the bottom: messages, the video's picture counter and the "
     "Caps Lock and Num Lock lights."),
    (57664, "Info about 3D-view...", "\"?\" menu; symbol bar \"About\"", "",
     "Shows the version of the 3D view."),
    (57667, "Help items", "\"?\" menu", "F1",
     "Opens these help pages at their contents."),
    (57669, "Context help", "Symbol bar", "Shift+F1",
     "Turns the mouse pointer into a question mark: the next click on a menu entry or a bar "
     "button opens the page of that command instead of running it; a click into the view opens "
     "the contents. Esc ends it without help. F1 on a highlighted menu entry opens its page too."),
]


def command_page(number, title, where, key, text):
    return page(title, help_pages.command_body(where, key, text))


def index_page():
    def group(numbers):
        by = {c[0]: c for c in COMMANDS}
        return ", ".join(link(n, html.escape(by[n][1])) for n in numbers)

    body = f"""<p>The 3D view shows your plan as a model in space: the terrain with its slopes, rock faces and
water, the tracks and roads on their bodies with ballast, bridges and walls, the buildings and
other models, trees, catenary, backdrops and the frame underneath. Nothing you do here changes
the plan, except the camera positions you store, which the plan keeps.</p>

<h2>Moving around</h2>
<table>
<tr><td>Left mouse button, drag</td><td>turns the layout around the focus point (left and right)
and raises or lowers the camera (up and down)</td></tr>
<tr><td>Shift + left button, drag</td><td>moves camera and focus over the layout</td></tr>
<tr><td>Ctrl + left button, drag</td><td>moves sideways, and raises or lowers the focus</td></tr>
<tr><td>Right mouse button, drag up or down</td><td>zooms</td></tr>
<tr><td>Mouse wheel</td><td>zooms; with the middle button held, ten times as much</td></tr>
<tr><td><kbd>Left</kbd> / <kbd>Right</kbd></td><td>turn the layout</td></tr>
<tr><td><kbd>Up</kbd> / <kbd>Down</kbd></td><td>zoom out / in</td></tr>
<tr><td><kbd>Page Down</kbd> / <kbd>Page Up</kbd></td><td>camera up / down</td></tr>
<tr><td><kbd>End</kbd> / <kbd>Home</kbd></td><td>move the layout to the left / right</td></tr>
</table>
<p>With <kbd>Shift</kbd> a key makes twice its step, with <kbd>Ctrl</kbd> four times. The steps are
set under {link(32813, "Options")}. The navigation bar holds the same moves as buttons:
{group([32788, 32789, 32775, 32779, 32829, 32828, 32827, 32823, 32781, 32784, 32856, 32857,
        32786, 32785])}, the {link(32832, "zoom slider")}, {link(32787, "Home position")} and
{link(32794, "Profile mode")}. {link(57643, "Undo")} and {link(57644, "Redo")} take the camera back
and forth over the last 50 moves. The {link(32790, "View dialog")} places camera and focus by
numbers or on a map of the layout and sets the light.</p>

<h2>Camera positions</h2>
<p>Store a good view with {link(32835, "Save position...")} (<kbd>Ctrl+K</kbd>) and come back to it
with {link(32804, "No. 1")} to {link(32808, "No. 5")} or the {link(32833, "camera position list")}.
{link(32836, "Edit position...")}, {link(32837, "Delete position...")} and
{link(32838, "Delete all...")} look after them. The plan keeps the positions when the 3D view
closes.</p>

<h2>What is shown</h2>
<p>The View menu switches parts of the scene on and off: {group([32803, 32863, 32831, 32858, 32864,
32849])}, and two kinds of fog, {link(32815, "Fog")} and {link(32816, "Fog2")}.
{link(32818, "Height control")} checks the clearance over tracks and roads and marks the tight
places.</p>

<h2>Pictures, printing, video</h2>
<p>File, \"Save picture as\": {group([57604, 32860, 32861, 32862])} save the view as a bitmap or
JPEG file at one to four times its size. {link(57634, "Copy")} puts it on the clipboard,
{link(57607, "Print")} and {link(57609, "Print preview")} put it on paper.
{link(32841, "Create video...")} records a camera flight as a video file.</p>

<h2>The ride</h2>
<p>{link(32852, "Start simulation")} (<kbd>F5</kbd>), or a click on one of the
{link(32849, "simulation starting points")}, puts you into a driver's cab: drive a train, a car,
or fly freely through the layout. The cab's buttons and keys drive; <kbd>Esc</kbd> or \"End\" ends
the ride.</p>

<h2>The rib view</h2>
<p>With {link(32803, "Ribs")} shown, click a rib: a second view opens below the 3D view with the
rib's cut, its heights and the track positions, ready to build from. The menu \"Page setup (Rib)\"
chooses the print scale (1:1, 1:2, 1:5, 1:10 or auto, to fit the page) and holds the rib's
{link(57607, "Print")}, {link(57609, "Print preview")}, {link(32819, "Copy rib")} and
{link(32830, "Save rib as DXF...")}. Click beside the ribs to close the rib view.</p>

<h2>Options</h2>
<p>{link(32813, "Options")} sets the steps of the navigation, the view angle at the start, the floor
of the room, the transparency, the background colour, the rib view's grid and fonts and the
rides. They are kept for the next start.</p>

<h2>Help</h2>
<p>{link(57669, "Context help")} on the symbol bar (<kbd>Shift+F1</kbd>): click a button or menu
entry to read about it. <kbd>F1</kbd> opens these pages, on a highlighted menu entry its command's
page.</p>"""
    return page("The 3D view", body, back=False)


HEIGHT_CONTROL = page("Height control", f"""<p>Finds the places where a track or a road passes over
another one with too little room above it, before you build them.</p>
<table>
<tr><td>Minimum distance allowed above a track (in mm)</td><td>the clearance a train needs: measured
from the lower track's top to the underside of what crosses above it</td></tr>
<tr><td>Minimum distance allowed above a roadway (in mm)</td><td>the same for roads</td></tr>
<tr><td>Show actual distance</td><td>writes the clearance found beside each mark</td></tr>
<tr><td>Check only clearance between Tracks</td><td>leaves the roads out</td></tr>
<tr><td>Control width of contour, width in mm</td><td>checks along both edges of a band of this
width around each track and road instead of along its centre line: where wide rolling stock or the
overhang of a curve would touch</td></tr>
</table>
<p>OK marks every critical crossing in the scene and a message counts them. Run
{link(32818, "Height control")} again to remove the marks.</p>""")

VIDEO = page("Create video", """<p>Records a flight of the camera as a video file (.avi), to show
the layout to friends or on a club evening.</p>
<table>
<tr><td>Length of video (in sec.), Frames per second</td><td>how long and how smooth</td></tr>
<tr><td>Pan camera from ... to ...</td><td>flies from one stored camera position to another</td></tr>
<tr><td>Camera moves around actual focus</td><td>circles around the focus by the angle given, to
the left or right</td></tr>
<tr><td>Camera pans to one side</td><td>turns the camera on the spot by the angle given</td></tr>
<tr><td>Size</td><td>the picture width; the height follows the view</td></tr>
<tr><td>Still image at the beginning / end (in sec.)</td><td>holds the first and last picture</td></tr>
<tr><td>Change...</td><td>uncompressed pictures or Motion JPEG, which makes much smaller files</td></tr>
</table>
<p>\"Preview\" plays the movement in the view without writing anything. OK asks for the file name
and records; the status bar counts the pictures, and Esc stops the recording. The choices are
kept for the next video.</p>""")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    folder = os.path.join(root, "data", "raumblick", "help")
    pages = {INDEX: index_page(), 131214: HEIGHT_CONTROL, 131218: VIDEO}
    for number, title, where, key, text in COMMANDS:
        pages[COMMAND_BASE + number] = command_page(number, title, where, key, text)
    help_pages.write_pages(folder, pages)


if __name__ == "__main__":
    main()
