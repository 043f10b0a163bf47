; The Windows installer: Tallyfix.exe for the user alone, without
; administrator rights, with a Start menu entry and an uninstaller, in
; Japanese or English as Windows is.
; makensis -DVERSION=2.0 -DPROGRAM64=... -DPROGRAM32=... -DLICENSE=... -DREADME=...
; -DICON=... -DOUTFILE=... [-DTARGET=amd64-unicode] tallyfix.nsi
; The installer itself is 32-bit, so it runs on either Windows; TARGET builds
; it as 64-bit, for a check where only a 64-bit Wine runs.
!ifdef TARGET
  Target "${TARGET}"
!endif
Unicode true
!include "x64.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

Name "Tallyfix"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Tallyfix"
; A folder the user chose before is offered again.
InstallDirRegKey HKCU "Software\Tallyfix" "InstallDir"
SetCompressor /SOLID lzma
ShowInstDetails nevershow
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "Tallyfix"
VIAddVersionKey /LANG=0 "CompanyName" "The Tallyfix developers"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (C) The Tallyfix developers. MIT License."
VIAddVersionKey /LANG=0 "FileDescription" "Tallyfix Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tallyfix"

LoadLanguageFile "${NSISDIR}\Contrib\Language files\Japanese.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\English.nlf"
LangString Running ${LANG_JAPANESE} "Tallyfix が起動しています。終了してから「再試行」を押してください。"
LangString Running ${LANG_ENGLISH} "Tallyfix is running. Close it, then press Retry."

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; Waits until no Tallyfix window is open, or gives up when the user cancels
; (and at once when silent).
!macro WaitForNoProgram
  ${Do}
    FindWindow $0 "TForm1"
    ${If} $0 == 0
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(Running)" /SD IDCANCEL IDRETRY +3
    SetErrorLevel 2
    Quit
  ${Loop}
!macroend

Function .onInit
  !insertmacro WaitForNoProgram
FunctionEnd

Function un.onInit
  !insertmacro WaitForNoProgram
FunctionEnd

Section "Tallyfix"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  ; The 64-bit program where Windows is 64-bit.
  !if ${NSIS_PTR_SIZE} > 4
    File "/oname=Tallyfix.exe" "${PROGRAM64}"
  !else
    ${If} ${RunningX64}
      File "/oname=Tallyfix.exe" "${PROGRAM64}"
    ${Else}
      File "/oname=Tallyfix.exe" "${PROGRAM32}"
    ${EndIf}
  !endif
  File "/oname=LICENSE.txt" "${LICENSE}"
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The entry starts the program in the user's own folder, whose entries
  ; are the user's to rename; the shortcut takes the output folder as its
  ; start folder.
  ${If} ${FileExists} "$DOCUMENTS\*.*"
    SetOutPath "$DOCUMENTS"
  ${Else}
    SetOutPath "$PROFILE"
  ${EndIf}
  CreateShortcut "$SMPROGRAMS\Tallyfix.lnk" "$INSTDIR\Tallyfix.exe"
  WriteRegStr HKCU "Software\Tallyfix" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tallyfix"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Tallyfix developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Tallyfix.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as the Apps list shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer put there: a folder the user's work left behind
; (a renumber's temp) stays, and with it the install folder.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Tallyfix.lnk"
  Delete "$INSTDIR\Tallyfix.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Tallyfix"
SectionEnd
