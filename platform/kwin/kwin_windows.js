// Run by KWin for Velmora (platform/kwin/kwin_windows.cpp), which fills in
// the words in at signs: tells Velmora, over the session bus, the frames of
// the active window and of the window the pointer is over, and the places of
// the outputs, each as [x, y, width, height] in the layout, null for no window.
(function () {
    var report;
    try {
        var rect = function (geometry) {
            return [geometry.x, geometry.y, geometry.width, geometry.height];
        };
        // What the user sees of the windows: none minimised, hidden, or
        // on another desktop or activity.
        var shown = function (window) {
            return !window.minimized && !window.hidden && !window.deleted &&
                (window.onAllDesktops || window.desktop === workspace.currentDesktop) &&
                (window.activities.length === 0 || window.activities.indexOf(workspace.currentActivity) >= 0);
        };
        var pointer = workspace.cursorPos;
        var under = null;
        var windows = workspace.clientList();
        for (var i = 0; i < windows.length; ++i) {
            var frame = windows[i].frameGeometry;
            var covers = pointer.x >= frame.x && pointer.x < frame.x + frame.width &&
                pointer.y >= frame.y && pointer.y < frame.y + frame.height;
            if (covers && shown(windows[i]) && (under === null || windows[i].stackingOrder > under.stackingOrder)) {
                under = windows[i];
            }
        }
        var outputs = [];
        for (var screen = 0; screen < workspace.numScreens; ++screen) {
            outputs.push(rect(workspace.clientArea(KWin.ScreenArea, screen, workspace.currentDesktop)));
        }
        var active = workspace.activeClient;
        report = {
            active: active ? rect(active.frameGeometry) : null,
            pointer: under ? rect(under.frameGeometry) : null,
            outputs: outputs
        };
    } catch (error) {
        report = { error: String(error) };
    }
    callDBus("@SERVICE@", "@PATH@", "@INTERFACE@", "Report", "@TOKEN@", JSON.stringify(report));
})();
