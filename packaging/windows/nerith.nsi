; The Windows installer: the program folder, two Start-menu entries and an uninstaller.
; scripts/windows.sh gives OUTFILE and FILES, the list that `cmake --install` writes of the
; program folder it installed (cmake/NsisFiles.cmake): VERSION, ICON, SIZE_KB and the files
; to install and to remove.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "${FILES}"

!include MUI2.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Nerith"
; The program's own entry for starting with Windows.
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "NerithMarbleWidget"

Name "Nerith"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Nerith"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin

VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "Nerith"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Nerith installer"
VIAddVersionKey "FileVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Nerith"
  SetShellVarContext all
  !insertmacro NerithInstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Shortcuts start in the folder last set out.
  SetOutPath "$INSTDIR"
  CreateDirectory "$SMPROGRAMS\Nerith"
  CreateShortcut "$SMPROGRAMS\Nerith\Nerith.lnk" "$INSTDIR\nerith.exe"
  ; A hidden widget lets clicks through: this is the way back.
  CreateShortcut "$SMPROGRAMS\Nerith\Show the hidden widget.lnk" "$INSTDIR\nerith.exe" "unhide"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Nerith"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\nerith.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  ; A running copy keeps its program file open; nothing is removed until it is closed.
  ClearErrors
  Delete "$INSTDIR\nerith.exe"
  IfErrors 0 +3
    MessageBox MB_OK|MB_ICONEXCLAMATION "Nerith is running. Close it, then uninstall again." /SD IDOK
    Abort

  ; The user's settings in the roaming application data stay.
  !insertmacro NerithUninstallFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\Nerith\Nerith.lnk"
  Delete "$SMPROGRAMS\Nerith\Show the hidden widget.lnk"
  RMDir "$SMPROGRAMS\Nerith"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; Starting with Windows would otherwise point at a removed program.
  DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
SectionEnd
