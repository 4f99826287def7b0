// The extension's entry for GNOME Shell 45 and later (ES modules).
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import Shell from 'gi://Shell';
import St from 'gi://St';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

import {VelmoraShellService} from './service.js';

export default class VelmoraExtension extends Extension {
    enable() {
        this._service = new VelmoraShellService({Gio, GLib, Meta, Shell, St, Main}, this.metadata);
    }

    disable() {
        this._service.destroy();
        this._service = null;
    }
}
