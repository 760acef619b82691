; The Windows installer of Sautelon: one installer for 32-bit and 64-bit Windows, which puts the
; program built for the running system into Program Files, adds a Start-menu entry and an entry in
; the installed programs, and writes an uninstaller that takes all of it away again. /S installs
; and uninstalls silently; /D=FOLDER (last on the command line) picks another folder.
;
; scripts/windows-package compiles it with makensis -INPUTCHARSET UTF8 and these defines:
;   VERSION      the program's version, four numbers (1.0.0.1)
;   EXE32 EXE64  the i686 and x86-64 sautelon.exe
;   TOUR32 TOUR64  the i686 and x86-64 sautelon-tour.exe, the command-line companion
;   ICON         sautelon.ico, the program's icon
;   README LICENSE  the two text files, with CRLF line ends
;   PUBLISHER    who publishes it
;   OUTFILE      the installer to write

Unicode true
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include x64.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Sautelon"
!define SHORTCUT "$SMPROGRAMS\Sautelon.lnk"

Name "Sautelon"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Sautelon"
BrandingText "Sautelon ${VERSION}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "Sautelon"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Sautelon installer"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\sautelon.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one used where the system's is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "French"

LangString ShortcutDescription ${LANG_ENGLISH} "Find and show a knight's tour on the chessboard"
LangString ShortcutDescription ${LANG_FRENCH} "Trouver et montrer un tour du cavalier sur l'échiquier"

; A 64-bit system gets the 64-bit program, in the 64-bit Program Files and registry.
!macro UseSystemsOwnViews
    ${If} ${RunningX64}
        SetRegView 64
    ${EndIf}
!macroend

Function .onInit
    !insertmacro UseSystemsOwnViews
    ${If} ${RunningX64}
    ${AndIf} $INSTDIR == "$PROGRAMFILES\Sautelon"
        StrCpy $INSTDIR "$PROGRAMFILES64\Sautelon"
    ${EndIf}
FunctionEnd

Section "Sautelon"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    ${If} ${RunningX64}
        File "/oname=sautelon.exe" "${EXE64}"
        File "/oname=sautelon-tour.exe" "${TOUR64}"
    ${Else}
        File "/oname=sautelon.exe" "${EXE32}"
        File "/oname=sautelon-tour.exe" "${TOUR32}"
    ${EndIf}
    File "/oname=README.txt" "${README}"
    File "/oname=LICENSE.txt" "${LICENSE}"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "${SHORTCUT}" "$INSTDIR\sautelon.exe" "" "$INSTDIR\sautelon.exe" 0 \
        SW_SHOWNORMAL "" "$(ShortcutDescription)"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Sautelon"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\sautelon.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ; The size of what is installed, in KiB.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
    !insertmacro UseSystemsOwnViews
FunctionEnd

; Only the files the installer put there go; the folder goes when nothing else is left in it.
Section "Uninstall"
    SetShellVarContext all
    Delete "${SHORTCUT}"
    Delete "$INSTDIR\sautelon.exe"
    Delete "$INSTDIR\sautelon-tour.exe"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
