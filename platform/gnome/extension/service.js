// Velmora's D-Bus service inside GNOME Shell: the windows it captures, their
// pictures, its capture keys and the clipboard, answered to the running
// Velmora alone. The same file serves GNOME 43-44 (a legacy import) and
// GNOME 45 and later (an ES module, with an export appended at install), so
// it imports nothing: each entry hands it the shell's modules.
'use strict';

const INTERFACE = `<node>
  <interface name="@INTERFACE@">
    <method name="ScreenArea">
      <arg type="(iiii)" name="area" direction="out"/>
    </method>
    <method name="Capture">
      <arg type="s" name="target" direction="in"/>
      <arg type="h" name="picture" direction="in"/>
      <arg type="b" name="found" direction="out"/>
      <arg type="(iiii)" name="area" direction="out"/>
    </method>
    <method name="BindKey">
      <arg type="s" name="target" direction="in"/>
      <arg type="s" name="accelerator" direction="in"/>
      <arg type="b" name="bound" direction="out"/>
      <arg type="s" name="holder" direction="out"/>
    </method>
    <method name="UnbindKey">
      <arg type="s" name="target" direction="in"/>
    </method>
    <method name="SetClipboard">
      <arg type="ay" name="png" direction="in"/>
    </method>
    <signal name="Activated">
      <arg type="s" name="target"/>
    </signal>
  </interface>
</node>`;

// Where GNOME keeps the keys it binds for itself.
const KEY_SCHEMAS = [
    'org.gnome.shell.keybindings',
    'org.gnome.desktop.wm.keybindings',
    'org.gnome.mutter.keybindings',
    'org.gnome.mutter.wayland.keybindings',
    'org.gnome.settings-daemon.plugins.media-keys',
];

var VelmoraShellService = class {
    // shell: {Gio, GLib, Meta, Shell, St, Main}; metadata: the extension's,
    // with the program it answers ("program") and its bus names.
    constructor(shell, metadata) {
        this._shell = shell;
        this._program = metadata['program'];
        this._path = metadata['object-path'];
        this._interface = metadata['interface'];
        this._connection = shell.Gio.DBus.session;
        this._allowedCallers = new Map();  // unique name -> watch id
        this._keys = new Map();  // target -> {action, caller}
        this._acceleratorHandler = global.display.connect('accelerator-activated',
            (display, action) => this._onAccelerator(action));
        this._exported = shell.Gio.DBusExportedObject.wrapJSObject(
            INTERFACE.replace('@INTERFACE@', this._interface), this);
        this._exported.export(this._connection, this._path);
        this._nameId = shell.Gio.bus_own_name_on_connection(this._connection, metadata['bus-name'],
            shell.Gio.BusNameOwnerFlags.NONE, null, null);
    }

    destroy() {
        const {Gio} = this._shell;
        for (const target of [...this._keys.keys()])
            this._unbind(target);
        for (const watch of this._allowedCallers.values())
            Gio.bus_unwatch_name(watch);
        this._allowedCallers.clear();
        global.display.disconnect(this._acceleratorHandler);
        Gio.bus_unown_name(this._nameId);
        this._exported.unexport();
    }

    async ScreenAreaAsync(params, invocation) {
        await this._answer(invocation, () => new this._shell.GLib.Variant('((iiii))',
            [[0, 0, global.screen_width, global.screen_height]]));
    }

    async CaptureAsync([target, pictureIndex], invocation) {
        await this._answer(invocation, async () => {
            const {Gio, GLib, Shell} = this._shell;
            const fd = invocation.get_message().get_unix_fd_list().get(pictureIndex);
            const stream = new Gio.UnixOutputStream({fd, close_fd: true});
            try {
                const area = this._areaOf(target);
                if (!area)
                    return new GLib.Variant('(b(iiii))', [false, [0, 0, 0, 0]]);
                const shooter = new Shell.Screenshot();
                // The area as the screen shows it, windows over it included.
                if (target === 'full')
                    await shooter.screenshot(false, stream);
                else
                    await shooter.screenshot_area(area[0], area[1], area[2], area[3], stream);
                return new GLib.Variant('(b(iiii))', [true, area]);
            } finally {
                stream.close(null);
            }
        });
    }

    async BindKeyAsync([target, accelerator], invocation) {
        await this._answer(invocation, () => {
            const {GLib, Meta, Shell, Main} = this._shell;
            this._unbind(target);
            const holder = this._holderOf(accelerator);
            if (holder)
                return new GLib.Variant('(bs)', [false, holder]);
            const action = global.display.grab_accelerator(accelerator, Meta.KeyBindingFlags.NONE);
            if (action === Meta.KeyBindingAction.NONE)
                return new GLib.Variant('(bs)', [false, '']);
            Main.wm.allowKeybinding(Meta.external_binding_name_for_action(action), Shell.ActionMode.ALL);
            this._keys.set(target, {action, caller: invocation.get_sender()});
            return new GLib.Variant('(bs)', [true, '']);
        });
    }

    async UnbindKeyAsync([target], invocation) {
        await this._answer(invocation, () => {
            this._unbind(target);
            return null;
        });
    }

    async SetClipboardAsync([png], invocation) {
        await this._answer(invocation, () => {
            const {GLib, St} = this._shell;
            const clipboard = St.Clipboard.get_default();
            // No picture empties the clipboard.
            if (png.length === 0)
                clipboard.set_text(St.ClipboardType.CLIPBOARD, '');
            else
                clipboard.set_content(St.ClipboardType.CLIPBOARD, 'image/png', new GLib.Bytes(png));
            return null;
        });
    }

    // Answers the call with what the handler returns once the caller has
    // proved to be the program; other callers get an access error.
    async _answer(invocation, handler) {
        const {Gio} = this._shell;
        try {
            await this._checkCaller(invocation.get_sender());
        } catch (e) {
            invocation.return_error_literal(Gio.DBusError, Gio.DBusError.ACCESS_DENIED, e.message);
            return;
        }
        try {
            invocation.return_value(await handler());
        } catch (e) {
            invocation.return_error_literal(Gio.IOErrorEnum, Gio.IOErrorEnum.FAILED, e.message);
        }
    }

    // The bus's word on the caller's process, then that process's executable.
    // No security boundary (the user's other programs can take over the
    // program's process): it keeps other programs from calling by mistake.
    async _checkCaller(sender) {
        if (this._allowedCallers.has(sender))
            return;
        const {Gio, GLib} = this._shell;
        const reply = await new Promise((resolve, reject) => {
            this._connection.call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
                'GetConnectionCredentials', new GLib.Variant('(s)', [sender]), new GLib.VariantType('(a{sv})'),
                Gio.DBusCallFlags.NONE, -1, null, (connection, result) => {
                    try {
                        resolve(connection.call_finish(result));
                    } catch (e) {
                        reject(e);
                    }
                });
        });
        const [credentials] = reply.deepUnpack();
        if (!('ProcessID' in credentials))
            throw new Error('the bus does not tell the caller\'s process');
        const pid = credentials['ProcessID'].deepUnpack();
        // A program replaced by an upgrade while it runs is still the program.
        const executable = GLib.file_read_link(`/proc/${pid}/exe`).replace(/ \(deleted\)$/, '');
        // The program the extension answers, as the error's message.
        if (executable !== this._program)
            throw new Error(this._program);
        this._allowedCallers.set(sender, Gio.bus_watch_name_on_connection(this._connection, sender,
            Gio.BusNameWatcherFlags.NONE, null, () => this._onCallerGone(sender)));
    }

    // A caller that left takes its keys with it.
    _onCallerGone(sender) {
        this._shell.Gio.bus_unwatch_name(this._allowedCallers.get(sender));
        this._allowedCallers.delete(sender);
        for (const [target, key] of [...this._keys])
            if (key.caller === sender)
                this._unbind(target);
    }

    _unbind(target) {
        const key = this._keys.get(target);
        if (!key)
            return;
        const {Meta, Shell, Main} = this._shell;
        Main.wm.allowKeybinding(Meta.external_binding_name_for_action(key.action), Shell.ActionMode.NONE);
        global.display.ungrab_accelerator(key.action);
        this._keys.delete(target);
    }

    _onAccelerator(action) {
        for (const [target, key] of this._keys) {
            if (key.action === action) {
                // To the program that bound it alone.
                this._connection.emit_signal(key.caller, this._path, this._interface, 'Activated',
                    new this._shell.GLib.Variant('(s)', [target]));
            }
        }
    }

    // The target's area on the stage: x, y, width, height; null when it has no window.
    _areaOf(target) {
        const windows = {
            active: () => global.display.focus_window,
            mouse: () => this._pointerWindow(),
        };
        if (target === 'full')
            return [0, 0, global.screen_width, global.screen_height];
        if (!(target in windows))
            throw new Error(`no capture target ${target}`);
        const window = windows[target]();
        if (!window)
            return null;
        // The frame as the user sees it: no invisible border, no shadow.
        const frame = window.get_frame_rect();
        return [frame.x, frame.y, frame.width, frame.height];
    }

    // The topmost window shown under the pointer.
    _pointerWindow() {
        const [x, y] = global.get_pointer();
        const actors = global.get_window_actors().filter(actor => actor.visible);
        for (let i = actors.length - 1; i >= 0; i--) {
            const window = actors[i].get_meta_window();
            if (!window || window.minimized || !window.showing_on_its_workspace())
                continue;
            const frame = window.get_frame_rect();
            if (x >= frame.x && y >= frame.y && x < frame.x + frame.width && y < frame.y + frame.height)
                return window;
        }
        return null;
    }

    // "schema key" of the GNOME setting that binds the accelerator for GNOME
    // itself, which keeps its keys before any other binding; empty when none does.
    _holderOf(accelerator) {
        const {Gio} = this._shell;
        const wanted = canonicalAccelerator(accelerator);
        const source = Gio.SettingsSchemaSource.get_default();
        for (const id of KEY_SCHEMAS) {
            const schema = source.lookup(id, true);
            if (!schema)
                continue;
            const settings = new Gio.Settings({settings_schema: schema});
            for (const key of schema.list_keys()) {
                if (schema.get_key(key).get_value_type().dup_string() !== 'as')
                    continue;
                if (settings.get_strv(key).some(bound => canonicalAccelerator(bound) === wanted))
                    return `${id} ${key}`;
            }
        }
        return '';
    }
};

// An accelerator in one spelling: its modifiers sorted and in lower case
// ("<Ctrl>" and "<Primary>" as "<control>"), then its key in lower case.
function canonicalAccelerator(accelerator) {
    const synonyms = {ctrl: 'control', primary: 'control', mod1: 'alt', meta: 'super', mod4: 'super'};
    const modifiers = [];
    const key = accelerator.replace(/<([^>]*)>/g, (match, name) => {
        const lower = name.toLowerCase();
        modifiers.push(synonyms[lower] ?? lower);
        return '';
    });
    return `${modifiers.sort().map(name => `<${name}>`).join('')}${key.trim().toLowerCase()}`;
}
