; The setup program of Vantrelo for Windows (64-bit), in German. It installs for the current user
; without asking for administrator rights; a setup that already runs with them ("Als
; Administrator ausführen") may install for all users instead, chosen on its first page or on the
; command line (/CurrentUser, /AllUsers; /S installs without asking). The Start menu's entry
; starts vantrelo-start.exe, which gives the calculator its working folder %USERPROFILE%\Vantrelo;
; uninstalling removes exactly the files the setup installed and leaves that folder, with the
; user's ratio and logs, and anything else alone. Exit status: 0 done, 2 Vantrelo still runs
; (nothing changed), 3 the installed version could not be removed whole (setup), 4 a file could
; not be removed (uninstaller; the entry stays, so that it can be run again). Built by tools/windows/setup.sh, which makes the
; list of files (FILE_LIST) and passes:
;   -DVERSION=1.10 -DVERSION_NUMBERS=1.10.0.0 -DAPP_ID=... -DRUNNING_MARK=... -DICON=...ico
;   -DOUTPUT=...setup.exe -DSHORTCUT_TOOL=...exe [-DSIGN=.../sign.sh]
Target amd64-unicode
Unicode true
SetCompressor /SOLID lzma

!define PRODUCT "Vantrelo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define SETTINGS_KEY "Software\${PRODUCT}"
!define START_MENU_ENTRY "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT} ${VERSION}"
; A file that cannot be written (a virus scanner holds it) may be tried again or end the setup,
; never be skipped: skipped, it would leave the older file among the new ones without a word, and
; in silent mode skipping is what would happen.
AllowSkipFiles off
OutFile "${OUTPUT}"
BrandingText "${PRODUCT} ${VERSION}"

!ifdef SIGN
  ; The uninstaller is signed before it goes into the setup, the setup once it is written.
  !uninstfinalize '"${SIGN}" "%1"' = 0
  !finalize '"${SIGN}" "%1"' = 0
!endif

; Started as the user, the setup never asks for administrator rights: a per-user install needs
; none, and an elevated setup would install into the profile of whoever gave the rights. The
; all-users mode is offered only where the setup already has them.
!define MULTIUSER_EXECUTIONLEVEL Standard
!define MULTIUSER_EXECUTIONLEVEL_ALLUSERS
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallDir"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
; The list of files uses it: removes one installed file and notes in $R9 one that stays (another
; program holds it open).
!macro REMOVE_FILE FILE
  Delete "${FILE}"
  ${If} ${FileExists} "${FILE}"
    StrCpy $R9 "geblieben"
  ${EndIf}
!macroend
!include "${FILE_LIST}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The first start lays out the user's folder in the profile of whoever starts it: never from a
; setup with administrator rights.
!define MUI_FINISHPAGE_RUN "$INSTDIR\vantrelo-start.exe"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW OfferFirstStart
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "German"

VIProductVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "LegalCopyright" "GNU General Public License 3"

; While Vantrelo runs, its files must not change: replaced or removed under a running program, the
; folder would hold parts of two versions. An installed copy holds a named mutex while it runs
; (one of another user's session answers "access denied"); an older copy without it still keeps
; Windows from opening its program file for writing. Asks until it is closed; cancelled, or in
; silent mode, the setup ends with exit status 2 before it has changed anything.
!macro WAIT_UNTIL_CLOSED PREFIX
  Function ${PREFIX}WaitUntilClosed
    retry:
      StrCpy $2 ""
      System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\${RUNNING_MARK}") p.r0 ?e'
      Pop $1
      ${If} $0 != 0
        System::Call 'kernel32::CloseHandle(p r0)'
        StrCpy $2 "läuft"
      ${ElseIf} $1 = 5
        StrCpy $2 "läuft"
      ${ElseIf} ${FileExists} "$INSTDIR\vantrelo.exe"
        ClearErrors
        FileOpen $3 "$INSTDIR\vantrelo.exe" a
        ${If} ${Errors}
          StrCpy $2 "läuft"
        ${Else}
          FileClose $3
        ${EndIf}
      ${EndIf}
      ${If} $2 == ""
        Return
      ${EndIf}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "Vantrelo läuft noch. Bitte schließen Sie Vantrelo und wählen Sie dann „Wiederholen“." \
        /SD IDCANCEL IDRETRY retry
      SetErrorLevel 2
      Quit
  FunctionEnd
!macroend
!insertmacro WAIT_UNTIL_CLOSED ""
!insertmacro WAIT_UNTIL_CLOSED "un."

Function .onInit
  ; A folder given with /D= stands; the install mode would otherwise put its default in its place.
  StrCpy $0 $INSTDIR
  !insertmacro MULTIUSER_INIT
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

Function OfferFirstStart
  ${If} $MultiUser.Privileges == "Admin"
  ${OrIf} $MultiUser.Privileges == "Power"
    SendMessage $mui.FinishPage.Run ${BM_SETCHECK} ${BST_UNCHECKED} 0
    ShowWindow $mui.FinishPage.Run ${SW_HIDE}
  ${EndIf}
FunctionEnd

Function un.onInit
  ; The uninstaller removes what this setup installed, in the mode it was installed in. Files
  ; installed for all users need administrator rights to go: it starts itself again with them.
  ReadINIStr $0 "$INSTDIR\uninstall.ini" "Setup" "InstallMode"
  UserInfo::GetAccountType
  Pop $1
  ${If} $0 == "AllUsers"
  ${AndIf} $1 != "Admin"
    ${If} ${Silent}
      ExecShellWait "runas" "$INSTDIR\uninstall.exe" "/AllUsers /S"
    ${Else}
      ExecShellWait "runas" "$INSTDIR\uninstall.exe" "/AllUsers"
    ${EndIf}
    Quit
  ${EndIf}
  !insertmacro MULTIUSER_UNINIT
  ${If} $0 == "AllUsers"
    Call un.MultiUser.InstallMode.AllUsers
  ${ElseIf} $0 == "CurrentUser"
    Call un.MultiUser.InstallMode.CurrentUser
  ${EndIf}
FunctionEnd

Section "Vantrelo"
  Call WaitUntilClosed
  ; An earlier version in this folder goes first, removed by its own uninstaller, which knows its
  ; files: none of them stays beside the new ones. It runs in place (_?=) so that it can be waited
  ; for, and so leaves only itself.
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    ExecWait '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR' $0
    ${If} $0 != 0
      MessageBox MB_OK|MB_ICONSTOP \
        "Die installierte Version von Vantrelo ließ sich nicht ganz entfernen, weil ein anderes Programm eine ihrer Dateien geöffnet hält. Bitte starten Sie die Installation später noch einmal." \
        /SD IDOK
      SetErrorLevel 3
      Quit
    ${EndIf}
    Delete "$INSTDIR\uninstall.exe"
  ${EndIf}

  !insertmacro INSTALL_FILES
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteINIStr "$INSTDIR\uninstall.ini" "Setup" "InstallMode" "$MultiUser.InstallMode"

  ; SetShellVarContext (set by the install mode) puts the entry into the user's or everyone's
  ; Start menu, and SHCTX the keys under the user's or the machine's registry. The entry carries
  ; the identity the program gives its windows, so that the taskbar pins and starts the entry.
  CreateShortcut "${START_MENU_ENTRY}" "$INSTDIR\vantrelo-start.exe" "" \
    "$INSTDIR\vantrelo.exe" 0 SW_SHOWNORMAL "" "Maßstabsrechner für den Modellbau"
  InitPluginsDir
  File "/oname=$PLUGINSDIR\shortcut-identity.exe" "${SHORTCUT_TOOL}"
  ExecWait '"$PLUGINSDIR\shortcut-identity.exe" "${START_MENU_ENTRY}" "${APP_ID}"' $0
  ${If} $0 != 0
    DetailPrint "Die Kennung der Startmenü-Verknüpfung ließ sich nicht setzen."
  ${EndIf}

  WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vantrelo.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Call un.WaitUntilClosed
  ; Only the files the setup installed, by name: the folder may be one the user chose, and
  ; whatever else is in it stays, as does the user's working folder in the profile.
  StrCpy $R9 ""
  !insertmacro UNINSTALL_FILES
  ${If} $R9 != ""
    ; The entry, the uninstaller and its note stay, so that it can be run again later.
    MessageBox MB_OK|MB_ICONEXCLAMATION \
      "Einige Dateien von Vantrelo ließen sich nicht entfernen, weil ein anderes Programm sie geöffnet hält. Bitte deinstallieren Sie Vantrelo später noch einmal." \
      /SD IDOK
    SetErrorLevel 4
    Quit
  ${EndIf}
  Delete "$INSTDIR\uninstall.ini"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${START_MENU_ENTRY}"
  ; Last, so that an uninstall that stopped half-way can still be found and run again.
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "${SETTINGS_KEY}"
SectionEnd
