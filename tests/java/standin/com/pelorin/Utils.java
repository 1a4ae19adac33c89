package com.pelorin;

import standin.Calls;

public class Utils {
  public static String getCloudFileContent(String fileName) {
    Calls.add("Utils.getCloudFileContent(" + fileName + ")");
    return "cloud:" + fileName;
  }
}
