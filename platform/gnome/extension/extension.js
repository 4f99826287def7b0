// The extension's entry for GNOME Shell 43 and 44 (legacy imports).
'use strict';

const {Gio, GLib, Meta, Shell, St} = imports.gi;
const Main = imports.ui.main;
const Me = imports.misc.extensionUtils.getCurrentExtension();
const {VelmoraShellService} = Me.imports.service;

class VelmoraExtension {
    enable() {
        this._service = new VelmoraShellService({Gio, GLib, Meta, Shell, St, Main}, Me.metadata);
    }

    disable() {
        this._service.destroy();
        this._service = null;
    }
}

function init() {
    return new VelmoraExtension();
}
