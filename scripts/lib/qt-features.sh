# shellcheck shell=bash
# The Qt features the trimmed Qts for Windows leave out, as nothing of the game or its tests uses
# them; the Qt's script adds those of its own.
trimmed_qt_features_off=(
    # Core
    gestures mimetype-database process sharedmemory systemsemaphore filesystemwatcher
    translation jalalicalendar hijricalendar islamiccivilcalendar timezone datetimeparser
    proxymodel sortfilterproxymodel identityproxymodel transposeproxymodel
    concatenatetablesproxymodel stringlistmodel topleveldomain
    xmlstream xmlstreamreader xmlstreamwriter commandlineparser
    # Gui
    sessionmanager systemtrayicon textodfwriter textmarkdownreader textmarkdownwriter
    texthtmlparser cssparser imageformatplugin movie picture pdf
    imageformat_ppm imageformat_xbm tabletevent desktopservices whatsthis validator
    standarditemmodel raster-64bit undocommand undostack undogroup undoview
    # Widgets: styles and effects
    style-stylesheet effects graphicsview graphicseffect
    # Widgets: everything but labels, push buttons, check boxes and the message box
    itemviews listview treeview tableview columnview listwidget treewidget tablewidget
    datawidgetmapper filesystemmodel completer fscompleter
    combobox fontcombobox lineedit spinbox datetimeedit calendarwidget keysequenceedit
    textedit textbrowser syntaxhighlighter scrollarea scrollbar scroller abstractslider
    slider dial menu contextmenu menubar mainwindow toolbar dockwidget toolbutton toolbox
    tabbar tabwidget stackedwidget splitter statusbar statustip tooltip sizegrip
    rubberband splashscreen lcdnumber progressbar groupbox buttongroup radiobutton
    commandlinkbutton formlayout mdiarea resizehandler
    # Dialogs other than QDialog and QMessageBox
    colordialog filedialog fontdialog progressdialog inputdialog errormessage wizard
)
